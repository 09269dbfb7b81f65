// Writes one synthetic user file to disk, for demos, manual checks and as a
// seed for the fuzzer.
//
//   make-sample-save [--edition plain|pk] [--seed N] [--size-limit N] OUTPUT

#include "support/core/SampleUserFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

using namespace vz4;

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: make-sample-save [--edition plain|pk] [--seed N] [--size-limit N] OUTPUT\n"
                 "  --edition     plain (User*.vz, the default) or pk (User*.vzp)\n"
                 "  --seed        seed of the filler pattern (default 1)\n"
                 "  --size-limit  write only the first N bytes of the file\n");
}

// Accepts the text only if Qt can read all of it as a base 10 number no greater than max, so
// "12x", "0x10" and an empty string are refused. *out is written only on success.
bool parseNumber(const char *text, qulonglong max, qulonglong *out)
{
    bool ok = false;
    const qulonglong value = QByteArray(text).toULongLong(&ok, 10);
    if (!ok || value > max) {
        return false;
    }
    *out = value;
    return true;
}

} // namespace

// Exit codes: 0 for success or help, 1 when the file can't be written, 2 for a bad command line.
// Arguments are fully checked before the output is opened, so a usage error leaves an existing
// file untouched.
int main(int argc, char **argv)
{
    Sample::Edition edition = Sample::Edition::Plain;
    quint32 seed = 1;
    // -1 means no limit; 0 is a real limit and gives an empty file.
    qint64 sizeLimit = -1;
    const char *output = nullptr;

    // Options and the output name may come in any order. A repeated option overrides the earlier
    // one, while a second output name is an error.
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            usage();
            return 0;
        }
        if (std::strcmp(arg, "--edition") == 0) {
            if (!hasValue) {
                std::fprintf(stderr, "make-sample-save: --edition needs a value\n");
                usage();
                return 2;
            }
            const char *value = argv[++i];
            if (std::strcmp(value, "plain") == 0) {
                edition = Sample::Edition::Plain;
            } else if (std::strcmp(value, "pk") == 0) {
                edition = Sample::Edition::Pk;
            } else {
                std::fprintf(stderr, "make-sample-save: unknown edition '%s' (plain or pk)\n",
                             value);
                return 2;
            }
        } else if (std::strcmp(arg, "--seed") == 0) {
            qulonglong value = 0;
            // hasValue must be tested before ++i, or a trailing --seed would pass the terminating
            // null pointer of argv to the parser. The maximum keeps the cast to quint32 below
            // lossless.
            if (!hasValue || !parseNumber(argv[++i], 0xFFFFFFFFull, &value)) {
                std::fprintf(stderr,
                             "make-sample-save: --seed needs a number from 0 to 4294967295\n");
                return 2;
            }
            seed = quint32(value);
        } else if (std::strcmp(arg, "--size-limit") == 0) {
            qulonglong value = 0;
            if (!hasValue || !parseNumber(argv[++i], 0x7FFFFFFFull, &value)) {
                std::fprintf(stderr, "make-sample-save: --size-limit needs a byte count\n");
                return 2;
            }
            sizeLimit = qint64(value);
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "make-sample-save: unknown option '%s'\n", arg);
            usage();
            return 2;
        } else if (output == nullptr) {
            output = arg;
        } else {
            std::fprintf(stderr, "make-sample-save: more than one output file given\n");
            usage();
            return 2;
        }
    }
    if (output == nullptr) {
        std::fprintf(stderr, "make-sample-save: no output file given\n");
        usage();
        return 2;
    }

    Sample::SampleFile sample = Sample::makeSample(edition, seed);
    // The limit only shortens: with 100 bytes and a limit of 40 the first 40 remain, while a limit
    // of 200 changes nothing and adds no padding.
    if (sizeLimit >= 0 && sizeLimit < sample.bytes.size()) {
        sample.bytes.truncate(sizeLimit);
    }
    QFile file(QString::fromLocal8Bit(output));
    // QFile buffers writes, so a full count from write() doesn't prove the data reached the
    // system. flush() brings out errors such as a full disk while they can still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(sample.bytes) != sample.bytes.size() || !file.flush()) {
        std::fprintf(stderr, "make-sample-save: cannot write '%s': %s\n", output,
                     qPrintable(file.errorString()));
        return 1;
    }
    file.close();
    // close() returns nothing, so a failure while closing shows up only through error().
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "make-sample-save: cannot write '%s': %s\n", output,
                     qPrintable(file.errorString()));
        return 1;
    }
    // The size printed is the one after any truncation, matching what was written.
    std::printf("%s: %s edition, seed %u, %lld bytes\n", output,
                edition == Sample::Edition::Pk ? "PK" : "plain", seed,
                static_cast<long long>(sample.bytes.size()));
    return 0;
}
