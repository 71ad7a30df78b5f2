#pragma once
// The exclusion rules of one base directory: directories and files that are not
// scanned, and form classes, class properties and form instances whose strings are
// dropped. Read from the base directory's exclusion file before it is scanned.
//
// Names in rules are relative to the base directory and may use "\" or "/". Class,
// file and property names compare without regard to letter case (in the user's
// collation); directories compare by their leading characters, exactly, so the rule
// "lib" also covers a sibling "library".

#include "extract/SortedStrings.h"
#include "platform/Collation.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace lexmint {

// The excluded properties of one form class.
class TXExcludeFormClassProperties {
public:
    explicit TXExcludeFormClassProperties(const QString &className);

    const QString &NameOfClass() const { return FNameOfClass; }
    void SetNameOfClass(const QString &name);
    void AddFormClassProperty(const QString &aPropertyname);
    bool ExcludeFormClassProperty(const QString &aPropertyname) const;

private:
    QString FNameOfClass;
    TSortedStrings FProperties{TSortedStrings::Duplicates::Ignore, Collator::Case::Insensitive};
};

class TXExcludeFormClassPropertyList {
public:
    TXExcludeFormClassPropertyList();
    ~TXExcludeFormClassPropertyList();

    TXExcludeFormClassProperties *FindItem(const QString &aClassname) const;
    // "Class.Property" (the property may hold dots itself, as in TLabel.Font.Name).
    void AddFormClassProperty(const QString &aClassPropertyname);
    bool ExcludeFormClassProperty(const QString &aClassname, const QString &aPropertyname) const;
    bool isEmpty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TXExcludeFormClassProperties>> m_items;
    Collator m_collator{Collator::Case::Insensitive};
};

class TXExcludes {
public:
    TXExcludes();
    ~TXExcludes();
    TXExcludes(const TXExcludes &) = delete;
    TXExcludes &operator=(const TXExcludes &) = delete;

    // Empties every list, LastErrorMsg and BaseDirectory.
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

    // The lists as they stand (tests, diagnostics).
    const QStringList &formClasses() const { return FFormClasses.items(); }
    const QStringList &formInstances() const { return FFormInstances; }
    const QStringList &directories() const { return FDirectories; }
    const QStringList &files() const { return FFiles.items(); }

private:
    QString resolve(const QString &name) const;
    bool reject(const QString &message);
    bool equalText(QStringView a, QStringView b) const;

    Collator m_collator{Collator::Case::Insensitive};
    TSortedStrings FFormClasses{TSortedStrings::Duplicates::Ignore, Collator::Case::Insensitive};
    QStringList FFormInstances;
    QStringList FDirectories;   // duplicates ignored
    TSortedStrings FFiles{TSortedStrings::Duplicates::Ignore, Collator::Case::Insensitive};
    QString FBaseDirectory;
    TXExcludeFormClassPropertyList FExcludeFormClassPropertyList;
    QString FLastErrorMsg;
};

// The name of the exclusion file in a base directory.
inline constexpr char16_t ExcludeFileName[] = u"lxmexclude.cfg";

// One problem in an exclusion file: the message, the trimmed line and its number.
using TExcludeFileWarning = std::function<void(const QString &message, const QString &line, int lineNumber)>;

// Reads the rules of an exclusion file's contents into excludes (whose BaseDirectory is
// set): the ANSI code page, or UTF-8 after a byte-order mark. Problems go to warn; the
// remaining lines are still read.
void ReadExcludeRules(TXExcludes &excludes, QByteArrayView contents, const TExcludeFileWarning &warn);

} // namespace lexmint
