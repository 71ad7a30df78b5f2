#include "platform/ShellOpen.h"

#include "platform/WindowsFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <shellapi.h>

namespace lexmint {

using namespace windows;

namespace {

constexpr DWORD WaitSliceMs = 100;

// The parameter text the started program reads as one argument: a path with blanks in
// it stays one.
std::wstring quotedParameter(const QString &parameters)
{
    if (parameters.isEmpty() || parameters.startsWith(QLatin1Char('"')) || !parameters.contains(QLatin1Char(' ')))
        return parameters.toStdWString();
    return (QLatin1Char('"') + parameters + QLatin1Char('"')).toStdWString();
}

// Asks the shell to "open" file; the process it started, when it started one of its own,
// goes to *process (the caller closes it).
bool shellOpen(const QString &file, const QString &parameters, HANDLE *process)
{
    const QFileInfo info(file);
    if (!info.exists())
        return false;
    const std::wstring path = QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(info.absolutePath()).toStdWString();
    const std::wstring args = quotedParameter(parameters);
    SHELLEXECUTEINFOW execute {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    execute.lpVerb = L"open";
    execute.lpFile = path.c_str();
    // Parameters only go to programs: a document is opened as it is.
    execute.lpParameters = parameters.isEmpty() ? nullptr : args.c_str();
    execute.lpDirectory = folder.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute))
        return false;
    if (process)
        *process = execute.hProcess;
    else if (execute.hProcess)
        CloseHandle(execute.hProcess);
    return true;
}

// The default value of a key below the classes root, or empty.
QString classesRootValue(const QString &key)
{
    const std::wstring name = key.toStdWString();
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD bytes = 0;
    QString value;
    if (RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0) {
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &bytes)
            == ERROR_SUCCESS)
            value = QString::fromWCharArray(buffer.c_str());
    }
    RegCloseKey(handle);
    return value;
}

} // namespace

bool ShellOpenAndWait(const QString &file, const QString &parameters, const ClosingPredicate &isClosing)
{
    HANDLE process = nullptr;
    if (!shellOpen(file, parameters, &process))
        return false;
    // A document that went to a program already running leaves nothing to wait for.
    while (process) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (isClosing && isClosing())
            break;
        if (WaitForSingleObject(process, WaitSliceMs) != WAIT_TIMEOUT)
            break;
    }
    if (process)
        CloseHandle(process);
    return true;
}

bool ShellOpen(const QString &file, const QString &parameters)
{
    return shellOpen(file, parameters, nullptr);
}

QString defaultTextEditor()
{
    // Read only, and the command as registered: environment variables stay unexpanded,
    // so such a program is not found and the user chooses one.
    const QString type = classesRootValue(QStringLiteral(".txt"));
    if (type.isEmpty())
        return {};
    const QString program =
        programOfCommandLine(classesRootValue(type + QLatin1String("\\shell\\open\\Command")));
    return !program.isEmpty() && QFileInfo(program).isFile() ? QDir::fromNativeSeparators(program) : QString();
}

} // namespace lexmint
