/* Under Wine, stands in for a GNU tool that has no Windows build on the test machine
 * (msgfmt.exe, xgettext.exe): runs the machine's own /usr/bin tool of the same name with
 * the same arguments and returns its exit code, so that the Windows programs under test
 * start a real GNU tool the way they start one on Windows.
 *
 * Wine starts a Linux program from a Windows one, but the handle it returns neither
 * waits for it nor carries its exit code, and the program writes to Wine's own output
 * rather than to this one's pipes; a small shell script (given in
 * LEXMINT_HOST_TOOL_RUNNER) puts the output and then the exit code into files, and
 * this program waits for them and passes them on.
 * Arguments that are absolute Windows paths are handed over as Linux paths. */
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>

typedef char *(CDECL *UnixFileName)(const WCHAR *);

static UnixFileName unixFileName;

static int isWindowsPath(const wchar_t *arg)
{
    return ((arg[0] >= L'A' && arg[0] <= L'Z') || (arg[0] >= L'a' && arg[0] <= L'z')) && arg[1] == L':'
        && (arg[2] == L'\\' || arg[2] == L'/');
}

/* Appends one argument quoted as the Windows command line splits it back. */
static void appendArgument(wchar_t *line, size_t size, const wchar_t *arg)
{
    size_t n = wcslen(line);
    if (n)
        line[n++] = L' ';
    line[n++] = L'"';
    for (const wchar_t *p = arg; *p && n + 4 < size; ++p) {
        size_t backslashes = 0;
        while (*p == L'\\') {
            ++backslashes;
            ++p;
        }
        if (!*p || *p == L'"') {
            for (size_t i = 0; i < backslashes * 2 + (*p == L'"'); ++i)
                line[n++] = L'\\';
            if (!*p)
                break;
        } else {
            for (size_t i = 0; i < backslashes; ++i)
                line[n++] = L'\\';
        }
        line[n++] = *p;
    }
    line[n++] = L'"';
    line[n] = 0;
}

static void appendConverted(wchar_t *line, size_t size, const wchar_t *arg)
{
    if (unixFileName && isWindowsPath(arg)) {
        char *converted = unixFileName(arg);
        if (converted) {
            wchar_t wide[4096];
            MultiByteToWideChar(CP_UTF8, 0, converted, -1, wide, 4096);
            HeapFree(GetProcessHeap(), 0, converted);
            appendArgument(line, size, wide);
            return;
        }
    }
    appendArgument(line, size, arg);
}

int wmain(int argc, wchar_t **argv)
{
    unixFileName = (UnixFileName)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    const wchar_t *runner = _wgetenv(L"LEXMINT_HOST_TOOL_RUNNER");
    if (!unixFileName || !runner) {
        fwprintf(stderr, L"This stand-in only runs under Wine, with LEXMINT_HOST_TOOL_RUNNER set.\n");
        return 127;
    }

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wchar_t *name = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
    wchar_t *dot = wcsrchr(name, L'.');
    if (dot)
        *dot = 0;

    wchar_t exitFile[MAX_PATH], folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"hte", 0, exitFile);

    static wchar_t line[32768];
    line[0] = 0;
    appendArgument(line, 32768, L"Z:\\bin\\sh");
    appendConverted(line, 32768, runner);
    appendConverted(line, 32768, exitFile);
    wchar_t tool[MAX_PATH];
    // By name, so that it names itself in its messages as on any machine.
    swprintf(tool, MAX_PATH, L"%ls", name);
    appendArgument(line, 32768, tool);
    for (int i = 1; i < argc; ++i)
        appendConverted(line, 32768, argv[i]);

    STARTUPINFOW startup = {sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
        fwprintf(stderr, L"Cannot start %ls (error %lu).\n", tool, GetLastError());
        DeleteFileW(exitFile);
        return 127;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);

    wchar_t doneFile[MAX_PATH + 8];
    swprintf(doneFile, MAX_PATH + 8, L"%ls.done", exitFile);
    for (int waited = 0; GetFileAttributesW(doneFile) == INVALID_FILE_ATTRIBUTES; waited += 10) {
        if (waited > 600000) {
            fwprintf(stderr, L"%ls did not end.\n", tool);
            DeleteFileW(exitFile);
            return 127;
        }
        Sleep(10);
    }
    // The tool's bytes as they are, line ends included.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    for (const wchar_t *suffix : {L".out", L".err"}) {
        wchar_t part[MAX_PATH + 8];
        swprintf(part, MAX_PATH + 8, L"%ls%ls", exitFile, suffix);
        if (FILE *in = _wfopen(part, L"rb")) {
            FILE *to = suffix[1] == L'o' ? stdout : stderr;
            char block[4096];
            size_t n;
            while ((n = fread(block, 1, sizeof block, in)) > 0)
                fwrite(block, 1, n, to);
            fclose(in);
            fflush(to);
        }
        DeleteFileW(part);
    }
    int code = 127;
    FILE *f = _wfopen(doneFile, L"r");
    if (f) {
        if (fscanf(f, "%d", &code) != 1)
            code = 127;
        fclose(f);
    }
    DeleteFileW(doneFile);
    DeleteFileW(exitFile);
    return code;
}
