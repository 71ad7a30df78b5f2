#pragma once
// Copying a file together with its modification time and permission bits, as the
// workbench does to start a translation from its template and to place MO files.

#include "platform/Errors.h"

#include <QString>

namespace lexmint {

// A failed copy: the message names the step and the file, followed by the system's
// reason; errorCode() is the system's error code (SystemErrorText gives its text).
class ECopyError : public EExtFileStreamError {
public:
    ECopyError(QString message, int errorCode)
        : EExtFileStreamError(std::move(message)), m_errorCode(errorCode) {}
    QString className() const override { return QStringLiteral("ECopyError"); }
    int errorCode() const noexcept { return m_errorCode; }

private:
    int m_errorCode;
};

// Asks CopyFileKeepTimes to give the target the source's permission bits.
inline constexpr int SourceAttributes = -1;
inline constexpr qint64 CopyBufferSize = 262144;

// Copies source to target in blocks of bufferSize bytes. The target gets the source's
// modification time (a time more than one day ahead becomes the current time) and the
// permission bits `attributes` (POSIX bits such as 0644), or with SourceAttributes the
// bits of the target it replaces, and the source's when there is none.
//
// Nothing happens when both names reach the same file, however spelt. The copy is
// saved as every file the suite replaces is (platform/SaveFile.h): a failed copy
// leaves an existing target as it was, a read-only target is replaced, a target that
// is a link keeps the link and its file is replaced, and the replaced file's owner and
// group stay where the process may keep them.
// Throws ECopyError.
void CopyFileKeepTimes(const QString &source, const QString &target, int attributes = SourceAttributes,
                       qint64 bufferSize = CopyBufferSize);
// The same for a target that does not exist yet: when another program creates it
// while the copy is being written, that file stays and the result is false.
bool CopyFileKeepTimesToNew(const QString &source, const QString &target);

} // namespace lexmint
