#include "platform/TextFileReader.h"

#include "platform/Errors.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace lexmint {

namespace {

constexpr char ControlZByte = 26;
constexpr qsizetype ChunkSize = qsizetype(1) << 16;

// Code pages whose line feed is not the single byte 10.
bool isAsciiCompatible(int codePage)
{
    return codePage != 1200 && codePage != 1201;
}

} // namespace

TextFileReader::TextFileReader(int codePage, ControlZ controlZ)
    : m_codePage(resolveCodePage(codePage)),
      m_controlZ(controlZ),
      m_utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{
    if (m_codePage != CP_UTF8)
        m_codec = std::make_unique<CodePageCodec>(m_codePage);
}

TextFileReader::~TextFileReader() = default;

void TextFileReader::open(const QString &fileName)
{
    close();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"),
                              {QDir::toNativeSeparators(fileName), file->errorString()}));
    m_ownedFile = std::move(file);
    m_fileName = fileName;
    setDevice(m_ownedFile.get());
}

void TextFileReader::setDevice(QIODevice *device)
{
    m_device = device;
    m_buffer.clear();
    m_pos = 0;
    m_end = -1;
    m_deviceDone = false;
    m_fault = LineFault::None;
    m_lineNumber = 0;
    m_bufferIsUtf8 = !m_codec;
    if (m_device && !isAsciiCompatible(m_codePage))
        loadWholeDeviceAsUtf8();
}

void TextFileReader::close()
{
    m_device = nullptr;
    m_ownedFile.reset();
    m_buffer.clear();
    m_pos = 0;
    m_end = -1;
    m_deviceDone = true;
}

// A code page such as UTF-16 cannot be split into lines byte by byte: the whole text is
// decoded once and the line rules then run on its UTF-8 form.
void TextFileReader::loadWholeDeviceAsUtf8()
{
    QByteArray all;
    while (fill()) {
    }
    all.swap(m_buffer);
    m_buffer = m_codec->decode(all).toUtf8();
    m_bufferIsUtf8 = true;
    m_deviceDone = true;
}

bool TextFileReader::fill()
{
    if (m_deviceDone || !m_device)
        return false;
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + ChunkSize);
    const qint64 n = m_device->read(m_buffer.data() + old, ChunkSize);
    if (n < 0) {
        m_buffer.resize(old);
        m_deviceDone = true;
        throw EInOutError(fmt(_("Cannot read file \"%s\". %s"),
                              {QDir::toNativeSeparators(m_fileName), m_device->errorString()}));
    }
    m_buffer.resize(old + n);
    if (n == 0) {
        m_deviceDone = true;
        return false;
    }
    return true;
}

// True when the bytes from position `from` to the end of the file are only control-Z
// bytes and line ends. Reads ahead as far as that run goes; nothing is consumed.
bool TextFileReader::onlyEndMarksFollow(qsizetype from)
{
    qsizetype i = from;
    for (;;) {
        for (; i < m_buffer.size(); ++i) {
            const char c = m_buffer.at(i);
            if (c != ControlZByte && c != '\r' && c != '\n')
                return false;
        }
        if (!fill())
            return true;
    }
}

bool TextFileReader::atEnd()
{
    if (!m_device)
        return true;
    for (;;) {
        const qsizetype limit = m_end >= 0 ? m_end : m_buffer.size();
        if (m_pos < limit) {
            if (m_controlZ == ControlZ::EndsFile && m_buffer.at(m_pos) == ControlZByte
                && onlyEndMarksFollow(m_pos)) {
                m_end = m_pos;
                return true;
            }
            return false;
        }
        if (m_end >= 0 || !fill())
            return true;
    }
}

QString TextFileReader::readLine()
{
    QString line;
    readLine(line);
    return line;
}

void TextFileReader::readLine(QString &line)
{
    m_fault = LineFault::None;
    if (atEnd()) {
        line.resize(0);
        return;
    }

    // Drop what earlier lines consumed, so the buffer stays about one chunk large and
    // keeps its allocation.
    if (m_pos >= ChunkSize && m_pos * 2 >= m_buffer.size()) {
        const qsizetype rest = m_buffer.size() - m_pos;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(rest));
        m_buffer.resize(rest);
        if (m_end >= 0)
            m_end -= m_pos;
        m_pos = 0;
    }

    const qsizetype start = m_pos;
    qsizetype scan = start;
    qsizetype lineEnd = 0;
    qsizetype next = 0;
    for (;;) {
        const qsizetype limit = m_end >= 0 ? m_end : m_buffer.size();
        const char *base = m_buffer.constData();
        const void *lf = scan < limit ? std::memchr(base + scan, '\n', size_t(limit - scan)) : nullptr;
        if (lf) {
            lineEnd = static_cast<const char *>(lf) - base;
            next = lineEnd + 1;
            break;
        }
        scan = limit;
        if (m_end >= 0 || !fill()) {
            lineEnd = next = limit;
            break;
        }
    }

    if (m_controlZ == ControlZ::EndsFile) {
        const char *base = m_buffer.constData();
        if (const void *z = std::memchr(base + start, ControlZByte, size_t(lineEnd - start))) {
            const qsizetype zpos = static_cast<const char *>(z) - base;
            if (onlyEndMarksFollow(zpos)) {
                m_end = lineEnd = next = zpos;
            } else {
                m_fault = LineFault::StrayControlZ;
            }
        }
    }
    m_pos = next;
    ++m_lineNumber;

    const QByteArrayView raw(m_buffer.constData() + start, lineEnd - start);
    if (!std::memchr(raw.data(), '\r', size_t(raw.size()))) {
        decode(raw, line);
        return;
    }
    m_withoutCr.resize(0);
    for (const char c : raw)
        if (c != '\r')
            m_withoutCr.append(c);
    decode(m_withoutCr, line);
}

void TextFileReader::decode(QByteArrayView bytes, QString &line)
{
    if (!m_bufferIsUtf8) {
        line = m_codec->decode(bytes);
        return;
    }
    // UTF-8 never needs more UTF-16 code units than it has bytes.
    line.resize(bytes.size());
    QChar *end = m_utf8.appendToBuffer(line.data(), bytes);
    line.resize(end - line.constData());
    if (m_utf8.hasError()) {
        if (m_fault == LineFault::None)
            m_fault = LineFault::InvalidEncoding;
        m_utf8.resetState();
    }
}

} // namespace lexmint
