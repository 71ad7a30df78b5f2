#pragma once
// Version strings of the suite's programs and the version texts the windows show.
//
// The version is compiled into every program from the build's project version; the
// running executable is the one file with a version block.

#include <QString>
#include <QStringView>

namespace lexmint {

struct TFileVersionInfo {
    QString Company;
    QString Description;
    QString Version;
    QString InternalName;
    QString Copyright;
    QString Comments;
    QString ProductName;
    QString ProductVersion;
};

// Fills info from the version block of fileName. All fields are cleared first; false when
// the file has no version block.
bool ReadVersionInfo(const QString &fileName, TFileVersionInfo &info);

// version cut to the given number of components: "3.3.2.0" with 3 gives "3.3.2".
QString versionWithComponents(QString version, int components);

// The translated word "Version", a blank and the version cut to components. The version
// is programInfo's Version; when that is missing or empty, the running executable's
// version without its last number, or defaultVersion for a program without a block.
QString VersionText(int components, QStringView defaultVersion, const TFileVersionInfo *programInfo = nullptr);

struct ProgramVersion {
    TFileVersionInfo info;   // the executable's version strings, completed with the defaults
    QString ProgVersName;    // caption: InternalName " (" Version x.y.z ")"
    QString ProgVersDate;    // the executable's modification date, short date format
};

// The version strings and texts of a main window. executable defaults to the running one.
ProgramVersion ProgVersionText(const QString &appTitle, const QString &defaultVersion,
                               const QString &defaultCopyright, int components,
                               const QString &executable = {});

} // namespace lexmint
