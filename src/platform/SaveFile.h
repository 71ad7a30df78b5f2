#pragma once
// A QSaveFile for large files: the new file is still written completely and flushed to
// the disk before it replaces the old one, but the disk starts on the data already
// written while the rest is being produced, so that the final flush has little left
// to wait for.

#include <QSaveFile>

namespace lexmint {

class SaveFile : public QSaveFile {
public:
    explicit SaveFile(const QString &name) : QSaveFile(name) {}

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    qint64 m_written = 0;
    qint64 m_handedOver = 0;   // bytes the disk was asked to start on
};

} // namespace lexmint
