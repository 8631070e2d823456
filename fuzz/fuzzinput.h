#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Turns the fuzzer's bytes into text as a user could type or paste it. The
// first byte chooses the decoding: even, UTF-8 (bad sequences become U+FFFD,
// as a paste would); odd, raw UTF-16 units, so that lone surrogates reach the
// code too. The rest is the text; fields are separated by a line feed.
inline QString fuzzText(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    if (data[0] % 2 == 0)
        return QString::fromUtf8(bytes, length);
    QString text(length / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    return text;
}

inline QStringList fuzzFields(const uint8_t *data, size_t size)
{
    return fuzzText(data, size).split(u'\n');
}

// Aborts, so that libFuzzer keeps the input that broke a promise.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            abort();                                                                               \
        }                                                                                          \
    } while (false)
