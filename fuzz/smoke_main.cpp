// A standalone driver for a fuzz target in the ordinary build (no libFuzzer): runs every file of
// the folders given (the seeds and the kept crashes), then deterministic mutations of them, each
// through the target's LLVMFuzzerTestOneInput. A crash, a trap or an uncaught exception ends the
// process with a signal after it has said which input it was and saved it as
// smoke-crash-<target> in the working folder (reproduce with the libFuzzer build: fuzz_<target>
// that-file).
//   smoke_fuzz_<name> <folder>...
//   KV_FUZZ_SMOKE_RUNS     mutations in all (default 3000)
//   KV_FUZZ_SMOKE_SECONDS  time limit of the mutations (default 3; the files always all run)
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// What the signal handler reports: the input running and where it came from.
const Bytes *g_current = nullptr;
char g_origin[1024] = "";
char g_crashFile[256] = "smoke-crash";

void say(const char *text) {
    if (::write(2, text, std::strlen(text)) < 0) return;
}

void onCrash(int sig) {
    say("\n*** the fuzz target broke on ");
    say(g_origin);
    say("\n");
    if (g_current) {
        const int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            if (!g_current->empty() && ::write(fd, g_current->data(), g_current->size()) < 0) say("(not saved)\n");
            ::close(fd);
            say("*** the input is saved as ");
            say(g_crashFile);
            say(" in the working folder\n");
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void run(const Bytes &input, const std::string &origin) {
    std::snprintf(g_origin, sizeof g_origin, "%s", origin.c_str());
    g_current = &input;
    LLVMFuzzerTestOneInput(input.empty() ? reinterpret_cast<const uint8_t *>("") : input.data(), input.size());
    g_current = nullptr;
}

// The generator of the mutations: the same seed always gives the same inputs.
struct Lcg {
    uint64_t s = 0x9e3779b97f4a7c15ULL;
    uint32_t next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(s >> 33);
    }
    size_t below(size_t n) { return n ? size_t(next()) % n : 0; }
};

// Bytes that matter to the formats read (JSON, M3U, XML, numbers, line ends).
constexpr char kSpecial[] = "\"{}[],:\\\n\r#<>/&=?%0123456789-.eE \t\xff\x80\xc3";

void mutate(Bytes &b, const std::vector<Bytes> &pool, Lcg &rng) {
    const int steps = 1 + int(rng.below(4));
    for (int i = 0; i < steps; ++i) {
        const size_t at = rng.below(b.size() + 1);
        switch (rng.below(9)) {
        case 0: // flip a bit
            if (!b.empty()) b[rng.below(b.size())] ^= uint8_t(1u << rng.below(8));
            break;
        case 1: // a byte of the syntax
            if (!b.empty()) b[rng.below(b.size())] = uint8_t(kSpecial[rng.below(sizeof kSpecial - 1)]);
            break;
        case 2: // insert one
            b.insert(b.begin() + std::ptrdiff_t(at), uint8_t(kSpecial[rng.below(sizeof kSpecial - 1)]));
            break;
        case 3: { // erase a run
            const size_t n = std::min(b.size() - std::min(at, b.size()), 1 + rng.below(16));
            b.erase(b.begin() + std::ptrdiff_t(std::min(at, b.size())), b.begin() + std::ptrdiff_t(std::min(at, b.size()) + n));
            break;
        }
        case 4: // cut the end
            b.resize(at);
            break;
        case 5: { // repeat a run
            if (b.empty()) break;
            const size_t from = rng.below(b.size());
            const size_t n = std::min(b.size() - from, 1 + rng.below(64));
            const Bytes run(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
            for (size_t k = 1 + rng.below(8); k > 0; --k) b.insert(b.begin() + std::ptrdiff_t(std::min(at, b.size())), run.begin(), run.end());
            break;
        }
        case 6: { // a piece of another input
            const Bytes &other = pool[rng.below(pool.size())];
            if (other.empty()) break;
            const size_t from = rng.below(other.size());
            const size_t n = std::min(other.size() - from, 1 + rng.below(256));
            b.insert(b.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(from),
                     other.begin() + std::ptrdiff_t(from + n));
            break;
        }
        case 7: { // a number at the edge of its type
            static const char *const numbers[] = {"-1", "0", "4294967295", "4294967296", "9223372036854775807",
                                                  "-9223372036854775809", "1e308", "-1e309", "1e-400", "NaN",
                                                  "99999999999999999999999", "0.0000001"};
            const char *n = numbers[rng.below(std::size(numbers))];
            b.insert(b.begin() + std::ptrdiff_t(at), n, n + std::strlen(n));
            break;
        }
        default: // deep nesting
            b.insert(b.begin() + std::ptrdiff_t(at), 1 + rng.below(300), uint8_t(rng.below(2) ? '[' : '{'));
            break;
        }
        if (b.size() > (1u << 20)) b.resize(1u << 20);
    }
}

long envNumber(const char *name, long fallback) {
    const char *v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

} // namespace

int main(int argc, char **argv) {
    namespace fs = std::filesystem;
    const std::string target = fs::path(argv[0]).filename().string();
    std::snprintf(g_crashFile, sizeof g_crashFile, "smoke-crash-%s", target.c_str());
    for (int sig : {SIGSEGV, SIGILL, SIGABRT, SIGFPE, SIGBUS, SIGTRAP})
        std::signal(sig, onCrash);

    std::vector<Bytes> pool;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (!fs::is_directory(argv[i], ec)) continue;
        std::vector<fs::path> files;
        for (const auto &e : fs::directory_iterator(argv[i], ec))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path &f : files) {
            std::ifstream in(f, std::ios::binary);
            Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            run(b, f.string());
            pool.push_back(std::move(b));
            names.push_back(f.filename().string());
        }
    }
    if (pool.empty()) {
        std::fprintf(stderr, "%s: no seed files in the folders given\n", target.c_str());
        return 1;
    }
    run(Bytes(), "the empty input");

    const long runs = envNumber("KV_FUZZ_SMOKE_RUNS", 3000);
    const auto limit = std::chrono::milliseconds(envNumber("KV_FUZZ_SMOKE_SECONDS", 3) * 1000);
    const auto start = std::chrono::steady_clock::now();
    Lcg rng;
    long done = 0;
    for (; done < runs; ++done) {
        if ((done & 15) == 0 && std::chrono::steady_clock::now() - start > limit) break;
        const size_t base = size_t(done) % pool.size();
        Bytes b = pool[base];
        mutate(b, pool, rng);
        run(b, "mutation " + std::to_string(done) + " of " + names[base]);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu files and %ld mutations in %.2f s, no failure\n", target.c_str(), pool.size(), done, seconds);
    return 0;
}
