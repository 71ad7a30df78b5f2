#pragma once
// Free Pascal Format() directives as SysUtils.Format reads them, and whether a
// translation can stand in for its msgid at run time.
//
// A directive is "%" [index ":"] ["-"] [width] ["." [precision]] type, where width and
// precision are digits or "*" (the value is taken from the next argument), and type is
// one of d u x (integers), e f g n m (floating point and currency), s (strings), p
// (pointers), in either letter case. "%%" is a literal percent sign; so is "%" with a
// width and "%" as its type ("%5%"). "%:s" reads index 0.
//
// Indexes and the running argument counter: the counter starts at 0; a directive
// without an index takes the counter's argument, one with an index takes that argument;
// either way the counter then stands behind the argument taken, so "%1:s %s" takes
// arguments 1 and 2. A "*" takes the counter's argument (after an index: that index,
// and the directive itself the next one), so "%1:*d" reads its width from argument 1
// and its value from argument 2.
//
// Free Pascal raises EConvertError for a directive that is cut off by the end of the
// text ("%5" at the end), for digits before a "*", and when an argument is missing or
// of another kind. It raises nothing for an unknown type letter (it prints the previous
// directive's text again) or for a lone "%" at the very end (dropped): both are texts no
// translator meant, so they count as invalid here too, as they do for GNU gettext.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace lexmint {

// What Format() accepts for an argument: d u x and "*" take an integer, e f g n m a
// floating-point or currency value, s a string, character or variant, p a pointer.
enum class PascalArgKind : quint8 { Integer, Float, String, Pointer };

struct PascalDirective {
    qsizetype position = 0;   // of its "%" in the text
    qsizetype length = 0;     // up to and with the type letter
    QChar type;               // as written; '%' for a literal percent sign
    int argument = -1;        // the argument of the value; -1 for a literal percent sign
    int widthArgument = -1;   // the argument of a "*" width, else -1
    int precisionArgument = -1;
    bool explicitIndex = false;
};

// The arguments a format text takes: kinds by argument number.
struct PascalArgumentUse {
    int argument = 0;
    PascalArgKind kind = PascalArgKind::Integer;
};

class PascalFormat {
public:
    static PascalFormat parse(QStringView text);

    bool isValid() const { return m_error.isEmpty(); }
    // Why the text is no valid format text, in English, naming the directive.
    const QString &error() const { return m_error; }
    // The directives read (up to the invalid one, when there is one), literal "%%" included.
    const QList<PascalDirective> &directives() const { return m_directives; }
    // Every argument taken, in argument order, each once.
    const QList<PascalArgumentUse> &arguments() const { return m_arguments; }
    // True when a directive takes an argument (a literal percent sign takes none).
    bool takesArguments() const { return !m_arguments.isEmpty(); }

private:
    QList<PascalDirective> m_directives;
    QList<PascalArgumentUse> m_arguments;
    QString m_error;
};

QString PascalArgKindName(PascalArgKind kind);

// True when text is a valid format text with at least one directive that takes an
// argument: the strings Format() is meant for. "100%" and "50%% off" are not.
bool HasPascalFormatDirectives(const QString &text);

// Whether a translation may replace its msgid in a Format() call: it must be valid, take
// only arguments the msgid takes, each of the same kind, and (unless omissions are
// allowed, as for the forms of a plural entry) every argument the msgid takes. Reorders
// through indexes are fine. Empty when compatible (or when msgid is no format text at
// all), else the reason in English.
std::optional<QString> CheckPascalFormat(QStringView msgid, QStringView translation, bool allowOmissions = false);

} // namespace lexmint
