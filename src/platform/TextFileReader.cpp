#include "platform/TextFileReader.h"

#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <algorithm>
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
    m_text.resize(0);
    m_textPos = 0;
    m_slowUntil = 0;
    m_lineEndsDecided = false;
    m_oldMac = false;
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
    m_text.resize(0);
    m_textPos = 0;
    m_slowUntil = 0;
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
    if (m_textPos < m_text.size())
        return false;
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
    return readLineView().toString();
}

void TextFileReader::readLine(QString &line)
{
    const QStringView view = readLineView();
    line.resize(view.size());
    std::copy(view.begin(), view.end(), line.begin());
}

QStringView TextFileReader::readLineView()
{
    m_fault = LineFault::None;
    if (!m_lineEndsDecided)
        decideLineEnds();
    m_lineFromBlock = !m_oldMac && (m_textPos < m_text.size() || decodeBlock());
    if (m_lineFromBlock)
        return nextDecodedLine();
    readRawLine();
    return m_line;
}

// Most of a file needs nothing of the line rules but the split at line feeds: the
// complete lines ahead are decoded in one go, up to the first line that holds a
// control-Z (with ControlZ::EndsFile) or a carriage return not followed by a line feed.
// A block that is not valid UTF-8 is read again line by line, so that the faulty line
// is the one reported. False when no line ahead can be decoded this way.
bool TextFileReader::decodeBlock()
{
    compact();
    if (!m_bufferIsUtf8 || m_pos < m_slowUntil || atEnd())
        return false;
    const qsizetype limit = m_end >= 0 ? m_end : m_buffer.size();
    const char *base = m_buffer.constData();
    qsizetype clean = limit;   // the first byte that needs the line rules, or limit
    if (m_controlZ == ControlZ::EndsFile) {
        if (const void *z = std::memchr(base + m_pos, ControlZByte, size_t(limit - m_pos)))
            clean = static_cast<const char *>(z) - base;
    }
    for (qsizetype from = m_pos; from < clean;) {
        const void *cr = std::memchr(base + from, '\r', size_t(clean - from));
        if (!cr)
            break;
        const qsizetype at = static_cast<const char *>(cr) - base;
        if (at + 1 >= limit || base[at + 1] != '\n') {
            clean = at;
            break;
        }
        from = at + 2;
    }
    const qsizetype lastLf = QByteArrayView(base + m_pos, clean - m_pos).lastIndexOf('\n');
    if (lastLf < 0)
        return false;
    const qsizetype stop = m_pos + lastLf + 1;

    const QByteArrayView bytes(base + m_pos, stop - m_pos);
    m_text.resize(bytes.size());   // UTF-8 never needs more UTF-16 code units than it has bytes
    QChar *end = m_utf8.appendToBuffer(m_text.data(), bytes);
    if (m_utf8.hasError()) {
        m_utf8.resetState();
        m_text.resize(0);
        m_slowUntil = stop;
        return false;
    }
    m_text.resize(end - m_text.constData());
    m_textPos = 0;
    m_blockHasNul = std::memchr(bytes.data(), '\0', size_t(bytes.size())) != nullptr;
    m_pos = stop;
    return true;
}

QStringView TextFileReader::nextDecodedLine()
{
    const QStringView text(m_text);
    const qsizetype lf = indexOfChar(text, u'\n', m_textPos);   // every block ends with one
    qsizetype end = lf;
    if (end > m_textPos && text[end - 1] == QLatin1Char('\r'))
        --end;
    const QStringView line = text.mid(m_textPos, end - m_textPos);
    m_textPos = lf + 1;
    ++m_lineNumber;
    return line;
}

// Drops what earlier lines consumed, so the buffer stays about one chunk large and
// keeps its allocation.
void TextFileReader::compact()
{
    if (m_pos < ChunkSize || m_pos * 2 < m_buffer.size())
        return;
    const qsizetype rest = m_buffer.size() - m_pos;
    std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(rest));
    m_buffer.resize(rest);
    if (m_end >= 0)
        m_end -= m_pos;
    m_slowUntil = qMax<qsizetype>(0, m_slowUntil - m_pos);
    m_pos = 0;
}

// Old Mac line ends are told by the first line end of the file: a carriage return that
// no line feed follows.
void TextFileReader::decideLineEnds()
{
    m_lineEndsDecided = true;
    if (!m_acceptOldMac || !m_device)
        return;
    for (qsizetype i = m_pos;; ++i) {
        while (i + 1 >= m_buffer.size() && m_end < 0 && !m_deviceDone && fill()) {
        }
        const qsizetype limit = m_end >= 0 ? m_end : m_buffer.size();
        if (i >= limit)
            return;
        const char c = m_buffer.at(i);
        if (c == '\n')
            return;
        if (c == '\r') {
            m_oldMac = i + 1 >= limit || m_buffer.at(i + 1) != '\n';
            return;
        }
    }
}

// One line by all the line rules, into m_line.
void TextFileReader::readRawLine()
{
    if (atEnd()) {
        m_line.resize(0);
        return;
    }

    compact();
    const qsizetype start = m_pos;
    qsizetype scan = start;
    qsizetype lineEnd = 0;
    qsizetype next = 0;
    for (;;) {
        const qsizetype limit = m_end >= 0 ? m_end : m_buffer.size();
        const char *base = m_buffer.constData();
        const void *lf = scan < limit ? std::memchr(base + scan, '\n', size_t(limit - scan)) : nullptr;
        if (m_oldMac) {
            // The first carriage return before the line feed ends the line, with the
            // line feed when one follows it; one at the end of the bytes read so far
            // waits for the next byte.
            const qsizetype to = lf ? static_cast<const char *>(lf) - base : limit;
            const void *cr = scan < to ? std::memchr(base + scan, '\r', size_t(to - scan)) : nullptr;
            if (cr) {
                const qsizetype at = static_cast<const char *>(cr) - base;
                if (at + 1 < limit || m_end >= 0 || m_deviceDone || !fill()) {
                    lineEnd = at;
                    next = at + 1 < (m_end >= 0 ? m_end : m_buffer.size()) && m_buffer.at(at + 1) == '\n' ? at + 2 : at + 1;
                    break;
                }
                continue;   // more bytes came: look again from the same place
            }
        }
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
        decode(raw, m_line);
        return;
    }
    m_withoutCr.resize(0);
    for (const char c : raw)
        if (c != '\r')
            m_withoutCr.append(c);
    decode(m_withoutCr, m_line);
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
