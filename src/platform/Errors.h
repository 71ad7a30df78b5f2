#pragma once
// Exceptions raised by the engines. Each carries the English message (already passed
// through the user-interface lookup and filled in by the thrower) and the name of its
// kind, which some reports print ("Exception EConvertError in line 3: ...").

#include <QByteArray>
#include <QString>
#include <exception>

namespace lexmint {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define LEXMINT_EXCEPTION(Name, Base)                                                    \
    class Name : public Base {                                                           \
    public:                                                                              \
        using Base::Base;                                                                \
        QString className() const override { return QStringLiteral(#Name); }             \
    }

// A text that does not convert to a number or a code page.
LEXMINT_EXCEPTION(EConvertError, Exception);
// Reading or writing a file failed.
LEXMINT_EXCEPTION(EInOutError, Exception);
LEXMINT_EXCEPTION(EExtFileStreamError, EInOutError);
// A file could not be created or opened.
LEXMINT_EXCEPTION(EFCreateError, EInOutError);
LEXMINT_EXCEPTION(EFOpenError, EInOutError);
// An internal invariant was broken.
LEXMINT_EXCEPTION(EAssertionFailed, Exception);

// The user asked to stop a running action; passed on, never turned into a warning.
LEXMINT_EXCEPTION(EAbort, Exception);

} // namespace lexmint
