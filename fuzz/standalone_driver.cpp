// A small stand-in for libFuzzer's driver, for compilers without it (GCC):
// replays the inputs it is given (files, or folders of files), then feeds the
// target random mutations of them (bytes flipped, inserted, removed, pieces of
// other inputs and JSON tokens spliced in) for a number of runs or seconds.
// Built with the project's sanitizers, a fault stops it with a report; the
// input that caused it is saved as crash-<hash> in the working folder first.
//
//   fuzz_<name> [-runs=N] [-seconds=S] [-seed=N] [-max_len=N] <file or folder>...

#include "fuzz/fuzz_target.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVEL_HAS_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVEL_HAS_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef ZORVEL_HAS_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// What a crash leaves behind: the input being run.
QByteArray g_current;

void writeCurrent()
{
    const QByteArray name =
        "crash-" + QCryptographicHash::hash(g_current, QCryptographicHash::Sha1).toHex().left(16);
    if (FILE* file = std::fopen(name.constData(), "wb")) {
        std::fwrite(g_current.constData(), 1, size_t(g_current.size()), file);
        std::fclose(file);
        std::fprintf(stderr, "fuzz: input saved as %s\n", name.constData());
    }
}

void saveCurrent(int signal)
{
    writeCurrent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void run(const QByteArray& input)
{
    g_current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
}

// Pieces that readers of JSON, numbers and dates care about.
const char* const kTokens[] = {
    "{", "}", "[", "]", "\"", ":", ",", "null", "true", "false", "0", "-0", "1e300", "-1e300", "1e-300",
    "2147483648", "-2147483649", "9007199254740993", "9223372036854775808", "18446744073709551616", "0.0005",
    "999999999999.999", "\"_id\"", "\"name\"", "\"data\"", "\"meta\"", "\"pages\"", "\"success\"", "\"$date\"",
    "\"sell_price\"", "\"buy_price\"", "\"current_stock\"", "\"unit_group\"", "\"base_unit_key\"", "\"weight\"",
    "\"kilogram\"", "2024-03-20T10:00:00Z", "+03:30", "T", "Z", "\\u0000", "\\ud800", "\xdb\xb1\xdb\xb2", "\xd9\xab",
    "\xd9\xac", "\xe2\x88\x92", "\xe2\x80\x8e", "/", ".", "-", ",", " ",
};

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    QByteArray mutate(QByteArray input, const std::vector<QByteArray>& corpus, qsizetype maxLength)
    {
        const int steps = 1 + int(pick(4));
        for (int i = 0; i < steps; ++i) {
            switch (pick(7)) {
            case 0: // flip a bit
                if (!input.isEmpty()) {
                    const qsizetype at = pick(input.size());
                    input[at] = char(input[at] ^ (1 << pick(8)));
                }
                break;
            case 1: // a random byte
                input.insert(pick(input.size() + 1), char(pick(256)));
                break;
            case 2: // remove a stretch
                if (!input.isEmpty()) {
                    const qsizetype at = pick(input.size());
                    input.remove(at, 1 + pick(qMin<qsizetype>(8, input.size() - at)));
                }
                break;
            case 3: // a token
                input.insert(pick(input.size() + 1), kTokens[pick(std::size(kTokens))]);
                break;
            case 4: // a token in place of a stretch
                if (!input.isEmpty()) {
                    const qsizetype at = pick(input.size());
                    input.replace(at, 1 + pick(qMin<qsizetype>(6, input.size() - at)), kTokens[pick(std::size(kTokens))]);
                }
                break;
            case 5: // a piece of another input
                if (!corpus.empty()) {
                    const QByteArray& other = corpus[pick(corpus.size())];
                    if (!other.isEmpty()) {
                        const qsizetype from = pick(other.size());
                        input.insert(pick(input.size() + 1), other.mid(from, 1 + pick(other.size() - from)));
                    }
                }
                break;
            default: // repeat a stretch
                if (!input.isEmpty()) {
                    const qsizetype at = pick(input.size());
                    input.insert(at, input.mid(at, 1 + pick(16)));
                }
                break;
            }
        }
        if (input.size() > maxLength)
            input.truncate(maxLength);
        return input;
    }

private:
    qsizetype pick(qsizetype bound) { return bound <= 1 ? 0 : qsizetype(m_random() % quint64(bound)); }
    std::mt19937_64 m_random;
};

bool readInput(const QString& path, std::vector<QByteArray>& corpus)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz: cannot read %s\n", qPrintable(path));
        return false;
    }
    corpus.push_back(file.readAll());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long long runs = 0;
    double seconds = 0;
    unsigned seed = 1;
    qsizetype maxLength = 4096;
    std::vector<QByteArray> corpus;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("-runs="))
            runs = arg.mid(6).toLongLong();
        else if (arg.startsWith("-seconds=") || arg.startsWith("-max_total_time="))
            seconds = arg.mid(arg.indexOf('=') + 1).toDouble();
        else if (arg.startsWith("-seed="))
            seed = arg.mid(6).toUInt();
        else if (arg.startsWith("-max_len="))
            maxLength = arg.mid(9).toLongLong();
        else if (arg.startsWith('-'))
            continue; // libFuzzer options this driver does not have
        else if (QFileInfo(QString::fromLocal8Bit(arg)).isDir()) {
            const QDir dir(QString::fromLocal8Bit(arg));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                if (!readInput(dir.filePath(name), corpus))
                    return 2;
            }
        } else if (!readInput(QString::fromLocal8Bit(arg), corpus)) {
            return 2;
        }
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGILL, SIGFPE, SIGBUS, SIGTRAP})
        std::signal(signal, saveCurrent);
#ifdef ZORVEL_HAS_SANITIZER_CALLBACK
    // A sanitizer report ends the program without a signal.
    __sanitizer_set_death_callback(writeCurrent);
#endif

    for (const QByteArray& input : corpus)
        run(input);
    run(QByteArray());

    Mutator mutator(seed);
    QElapsedTimer clock;
    clock.start();
    long long done = 0;
    const auto more = [&] {
        if (runs > 0)
            return done < runs;
        return seconds > 0 && clock.elapsed() < qint64(seconds * 1000);
    };
    while (more()) {
        const QByteArray base = corpus.empty() ? QByteArray() : corpus[size_t(done) % corpus.size()];
        run(mutator.mutate(base, corpus, maxLength));
        ++done;
    }
    std::fprintf(stderr, "fuzz: %zu inputs replayed, %lld mutations run in %.1f s, no fault\n", corpus.size(), done,
                 double(clock.elapsed()) / 1000.0);
    return 0;
}
