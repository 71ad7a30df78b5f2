/*
 * Holds the exclusion rules of one base directory and answers, during a scan, whether a directory,
 * file, form class, class property or form instance is excluded. ReadExcludeRules decodes the
 * file's bytes, follows the current [section] line by line and hands each rule to the matching Add
 * method of TXExcludes; a false return becomes a warning carrying LastErrorMsg. Directory and file
 * rules are resolved against BaseDirectory and checked on disk, so BaseDirectory has to be set
 * before rules are added. Class-property rules are grouped per class in
 * TXExcludeFormClassPropertyList, and the Exclude methods only read the stored lists.
 */
#include "extract/XExcludes.h"

#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QFileInfo>

namespace lexmint {

// ---- TXExcludeFormClassProperties ----

TXExcludeFormClassProperties::TXExcludeFormClassProperties(const QString &className) : FNameOfClass(trimmed(className))
{
}

void TXExcludeFormClassProperties::SetNameOfClass(const QString &name)
{
    FNameOfClass = trimmed(name);
}

void TXExcludeFormClassProperties::AddFormClassProperty(const QString &aPropertyname)
{
    // Names are trimmed here and again in ExcludeFormClassProperty, so surrounding spaces on
    // either side never make a lookup miss.
    FProperties.add(trimmed(aPropertyname));
}

bool TXExcludeFormClassProperties::ExcludeFormClassProperty(const QString &aPropertyname) const
{
    return FProperties.contains(trimmed(aPropertyname));
}

// ---- TXExcludeFormClassPropertyList ----

TXExcludeFormClassPropertyList::TXExcludeFormClassPropertyList() = default;
TXExcludeFormClassPropertyList::~TXExcludeFormClassPropertyList() = default;

// Linear search with the case-insensitive collator; the first match wins. The returned pointer
// stays valid as the vector grows, because only the unique_ptrs move.
TXExcludeFormClassProperties *TXExcludeFormClassPropertyList::FindItem(const QString &aClassname) const
{
    const QString name = trimmed(aClassname);
    for (const auto &item : m_items)
        if (m_collator.compare(item->NameOfClass(), name) == 0)
            return item.get();
    return nullptr;
}

void TXExcludeFormClassPropertyList::AddFormClassProperty(const QString &aClassPropertyname)
{
    const QString rule = trimmed(aClassPropertyname);
    const qsizetype dot = rule.indexOf(u'.');
    // Splits at the first dot only, so "TLabel.Font.Name" gives class "TLabel" and property
    // "Font.Name". With no dot, dot is -1 and both parts come out empty.
    const QString className = trimmed(QStringView(rule).left(qMax<qsizetype>(dot, 0)));
    const QString property = dot < 0 ? QString() : trimmed(QStringView(rule).mid(dot + 1));
    TXExcludeFormClassProperties *item = FindItem(className);
    if (!item)
        item = m_items.emplace_back(std::make_unique<TXExcludeFormClassProperties>(className)).get();
    item->AddFormClassProperty(property);
}

bool TXExcludeFormClassPropertyList::ExcludeFormClassProperty(const QString &aClassname,
                                                              const QString &aPropertyname) const
{
    if (m_items.empty())
        return false;
    const TXExcludeFormClassProperties *item = FindItem(aClassname);
    return item && item->ExcludeFormClassProperty(aPropertyname);
}

// ---- TXExcludes ----

namespace {

// A NUL cannot be part of a file name; such a rule names nothing (and the file system
// layer is not asked about it).
bool isDirectory(const QString &path)
{
    return !path.contains(QChar(0)) && QFileInfo(path).isDir();
}

bool isFile(const QString &path)
{
    return !path.contains(QChar(0)) && QFileInfo(path).isFile();
}

} // namespace

TXExcludes::TXExcludes() = default;
TXExcludes::~TXExcludes() = default;

void TXExcludes::Clear()
{
    FFormClasses.clear();
    FFormInstances.clear();
    FDirectories.clear();
    FFiles.clear();
    FExcludeFormClassPropertyList.clear();
    // BaseDirectory is emptied too, so it must be set again before any directory or file rule is
    // added; until then such rules are taken without effect.
    FBaseDirectory.clear();
    FLastErrorMsg.clear();
}

QString TXExcludes::resolve(const QString &name) const
{
    // Plain concatenation, so the base directory is expected to end with a delimiter for the rule
    // to land below it.
    return trimmed(expandFileName(normalizeDelimiters(FBaseDirectory) + normalizeDelimiters(name)));
}

bool TXExcludes::reject(const QString &message)
{
    // Lets each Add method end with "return reject(...)": the message is kept for
    // ReadExcludeRules, and the caller gets false.
    FLastErrorMsg = message;
    return false;
}

bool TXExcludes::equalText(QStringView a, QStringView b) const
{
    return m_collator.compare(a, b) == 0;
}

bool TXExcludes::AddDirectory(const QString &aDirectory)
{
    const QString rule = trimmed(aDirectory);
    // Returning true means an empty rule, or one read with no base directory, raises no warning.
    if (rule.isEmpty() || FBaseDirectory.isEmpty())
        return true;
    // The trailing delimiter is dropped here and in ExcludeDirectory, so both sides of the prefix
    // test have the same form.
    const QString dir = excludeTrailingDelimiter(resolve(rule));
    if (!isDirectory(dir))
        return reject(fmt(_("Directory %s doesn't exist"), {dir}));
    // A case-sensitive check, so rules differing only in case are both kept.
    if (!FDirectories.contains(dir))
        FDirectories.append(dir);
    return true;
}

bool TXExcludes::AddFormFile(const QString &aFilename)
{
    const QString rule = trimmed(aFilename);
    if (rule.isEmpty() || FBaseDirectory.isEmpty())
        return true;
    // "Main.*" tries the six extensions in turn and succeeds if any of those files exists. A
    // failed extension still leaves its message in LastErrorMsg, even when the call returns true.
    if (rule.endsWith(u".*")) {
        const QString stem = rule.chopped(2);
        bool found = false;
        for (const QLatin1StringView ext : {QLatin1StringView(".dpr"), QLatin1StringView(".pas"),
                                            QLatin1StringView(".dfm"), QLatin1StringView(".xfm"),
                                            QLatin1StringView(".inc"), QLatin1StringView(".rc")})
            if (AddFormFile(stem + ext))
                found = true;
        if (!found)
            return reject(fmt(_("No file found for \"%s.*\""), {stem}));
        return true;
    }
    const QString file = resolve(rule);
    if (!isFile(file))
        return reject(fmt(_("File %s doesn't exist"), {file}));
    // Stored as the resolved full name, so ExcludeFormFile matches only a full path, compared
    // case-insensitively.
    FFiles.add(file);
    return true;
}

bool TXExcludes::AddFormClass(const QString &aClassname)
{
    const QString rule = trimmed(aClassname);
    if (rule.isEmpty())
        return true;
    if (rule.contains(u'.'))
        return reject(fmt(_("Wrong section: %s is a property name and not a class"), {rule}));
    FFormClasses.add(rule);
    return true;
}

bool TXExcludes::AddFormClassProperty(const QString &aPropertyname)
{
    // The dot test runs on the untrimmed text; the list trims the parts itself.
    if (!aPropertyname.contains(u'.'))
        return reject(fmt(_("Wrong section: %s seems to be a class and not a property name"), {trimmed(aPropertyname)}));
    FExcludeFormClassPropertyList.AddFormClassProperty(aPropertyname);
    return true;
}

bool TXExcludes::AddFormInstance(const QString &aInstanceName)
{
    const QString rule = trimmed(aInstanceName);
    if (rule.isEmpty())
        return true;
    // Splits at the last colon, so "forms\Main.dfm:Form1" gives file "forms\Main.dfm" and instance
    // "Form1".
    const qsizetype colon = rule.lastIndexOf(u':');
    if (colon < 0)
        return reject(fmt(_("Wrong syntax: No \":\" found in %s"), {rule}));
    if (colon == rule.size() - 1)
        return reject(fmt(_("Wrong syntax: \":\" is at the end of the line of %s"), {rule}));
    const QString file = resolve(rule.left(colon));
    if (!isFile(file))
        return reject(fmt(_("File \"%s\" doesn't exist"), {file}));
    // Kept as one string, lowercased file, ':' and instance; ExcludeFormInstance cuts it apart by
    // the queried instance's length, not at the colon.
    FFormInstances.append(asciiLower(file) + u':' + rule.mid(colon + 1));
    return true;
}

bool TXExcludes::ExcludeDirectory(const QString &aDirectory) const
{
    if (FDirectories.isEmpty())
        return false;
    // A case-sensitive prefix test: rule "/p/lib" excludes "/p/lib/sub/", which becomes
    // "/p/lib/sub" once its delimiter is dropped.
    const QString dir = excludeTrailingDelimiter(trimmed(aDirectory));
    if (dir.isEmpty())
        return false;
    for (const QString &rule : FDirectories)
        if (dir.startsWith(rule))
            return true;
    return false;
}

bool TXExcludes::ExcludeFormFile(const QString &aFilename) const
{
    if (FFiles.isEmpty())
        return false;
    const QString file = trimmed(aFilename);
    return !file.isEmpty() && FFiles.contains(file);
}

bool TXExcludes::ExcludeFormClass(const QString &aClassname) const
{
    if (FFormClasses.isEmpty())
        return false;
    const QString cls = trimmed(aClassname);
    if (cls.isEmpty())
        return false;
    for (const QString &rule : FFormClasses) {
        // A rule with or without a trailing '*' is a prefix, so "TFrm*" and "TFrm" both exclude
        // "TFrmMain"; the leading characters are compared case-insensitively.
        const QStringView prefix = rule.endsWith(u'*') ? QStringView(rule).chopped(1) : QStringView(rule);
        if (cls.size() >= prefix.size() && equalText(QStringView(cls).left(prefix.size()), prefix))
            return true;
    }
    return false;
}

bool TXExcludes::FormClassHasWildcard(const QString &aClassname) const
{
    if (FFormClasses.isEmpty())
        return false;
    const QString cls = trimmed(aClassname);
    for (const QString &rule : FFormClasses)
        if (rule.endsWith(u'*') && QStringView(rule).chopped(1) == cls)
            return true;
    return false;
}

bool TXExcludes::ExcludeFormInstance(const QString &aFilename, const QString &aInstanceName) const
{
    if (FFormInstances.isEmpty())
        return false;
    const QString instance = trimmed(aInstanceName);
    const QString file = trimmed(aFilename);
    if (instance.size() < 2 || file.isEmpty())
        return false;
    for (const QString &rule : FFormInstances) {
        // The rule is the file, one separating character and the instance.
        if (rule.size() < instance.size() + 1)
            continue;
        // For rule "/p/main.dfm:Form1" and instance "Form1" (5 chars), the last 6 characters are
        // cut off to give the file, and the last 5 give the instance. The separator itself is not
        // checked, and the collator's case-insensitivity undoes the lowercasing.
        const QStringView ruleFile = QStringView(rule).chopped(instance.size() + 1);
        const QStringView ruleInstance = QStringView(rule).right(instance.size());
        if (equalText(ruleInstance, instance) && equalText(ruleFile, file))
            return true;
    }
    return false;
}

bool TXExcludes::ExcludeFormClassProperty(const QString &aClassname, const QString &aPropertyname) const
{
    return FExcludeFormClassPropertyList.ExcludeFormClassProperty(aClassname, aPropertyname);
}

// ---- the exclusion file ----

void ReadExcludeRules(TXExcludes &excludes, QByteArrayView contents, const TExcludeFileWarning &warn)
{
    QString text;
    if (contents.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(contents.sliced(3));
    else
        text = decodeCodePage(contents, CP_ANSI);
    // CR LF is replaced before lone CRs, so a Windows line end yields one line, not two, and line
    // numbers stay right.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');

    enum class Section { None, Dir, File, FormClass, FormClassProperty, FormInstance };
    Section section = Section::None;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int n = int(i + 1);
        const QString line = trimmed(lines[i]);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // "[]" passes this test with an empty name and so counts as an unknown section.
            if (line.size() >= 2 && line.endsWith(u']')) {
                const QString name = asciiLower(QStringView(line).mid(1, line.size() - 2));
                if (name == u"exclude-dir")
                    section = Section::Dir;
                else if (name == u"exclude-file")
                    section = Section::File;
                else if (name == u"exclude-form-class")
                    section = Section::FormClass;
                else if (name == u"exclude-form-class-property")
                    section = Section::FormClassProperty;
                else if (name == u"exclude-form-instance")
                    section = Section::FormInstance;
                else {
                    // Until the next known section, the following lines are ignored without
                    // warnings.
                    section = Section::None;
                    warn(fmt(_("Line %d: Unknown section"), {n}), line, n);
                }
                continue;
            }
            // After this warning the line falls through and is taken as a rule of the current
            // section.
            warn(fmt(_("Line %d: Looks like a section but has no closing square brackets"), {n}), line, n);
        }
        bool taken = true;
        switch (section) {
        // Lines before the first section, or after an unknown one, are skipped silently.
        case Section::None: break;
        case Section::Dir: taken = excludes.AddDirectory(line); break;
        case Section::File: taken = excludes.AddFormFile(line); break;
        case Section::FormClass: taken = excludes.AddFormClass(line); break;
        case Section::FormClassProperty: taken = excludes.AddFormClassProperty(line); break;
        case Section::FormInstance: taken = excludes.AddFormInstance(line); break;
        }
        if (!taken)
            warn(fmt(_("Line %d: %s"), {n, excludes.LastErrorMsg()}), line, n);
    }
}

} // namespace lexmint
