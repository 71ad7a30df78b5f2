#pragma once
// The exclusion rules of one base directory: directories and files that are not
// scanned, and form classes, class properties and form instances whose strings are
// dropped. Read from the base directory's exclusion file before it is scanned.
//
// This build holds no rules yet: every rule is taken without effect and nothing is
// excluded. The rule reader and the tests arrive with the form scanner.

#include <QString>

namespace lexmint {

class TXExcludes {
public:
    void Clear();

    const QString &BaseDirectory() const { return FBaseDirectory; }
    void SetBaseDirectory(const QString &dir) { FBaseDirectory = dir; }
    const QString &LastErrorMsg() const { return FLastErrorMsg; }

    // Each returns true when the rule was taken (or is empty), false with LastErrorMsg set.
    bool AddDirectory(const QString &aDirectory);
    bool AddFormFile(const QString &aFilename);
    bool AddFormClass(const QString &aClassname);
    bool AddFormClassProperty(const QString &aPropertyname);
    bool AddFormInstance(const QString &aInstanceName);

    bool ExcludeDirectory(const QString &aDirectory) const;
    bool ExcludeFormFile(const QString &aFilename) const;
    bool ExcludeFormClass(const QString &aClassname) const;
    bool FormClassHasWildcard(const QString &aClassname) const;
    bool ExcludeFormInstance(const QString &aFilename, const QString &aInstanceName) const;
    bool ExcludeFormClassProperty(const QString &aClassname, const QString &aPropertyname) const;

private:
    QString FBaseDirectory;
    QString FLastErrorMsg;
};

} // namespace lexmint
