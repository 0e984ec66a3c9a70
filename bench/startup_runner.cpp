// Starts programs one after the other, RUNS times each, interleaved, and
// reports for each the median time from the start of the process to its
// "first frame" line on standard output, the median processor time of the
// whole run (user + system; the programs end right after their first frame,
// and on a busy machine this varies much less than the wall time), and the
// median peak resident memory.
// Use: startup_runner RUNS NAME=PROGRAM [NAME=PROGRAM...]
// The environment is passed on unchanged (the caller makes it offscreen).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Program {
    std::string name;
    std::string path;
    std::vector<double> millis;
    std::vector<double> cpuMillis;
    std::vector<double> mebibytes;
};

struct Run {
    bool ok = false;
    double millis = 0;
    double cpuMillis = 0;
    double mebibytes = 0;
};

double toMillis(const timeval& t)
{
    return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
}

Run runOnce(const std::string& path)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        if (const int devNull = open("/dev/null", O_WRONLY); devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    std::string seen;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, size_t(got));
        if (!run.ok && seen.find("first frame\n") != std::string::npos) {
            run.ok = true;
            run.millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuMillis = toMillis(usage.ru_utime) + toMillis(usage.ru_stime);
    run.mebibytes = double(usage.ru_maxrss) / 1024.0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "use: %s RUNS NAME=PROGRAM [NAME=PROGRAM...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals)
            return 2;
        programs.push_back({std::string(argv[i], size_t(equals - argv[i])), equals + 1, {}, {}, {}});
    }
    // One warm-up start each (file cache), not counted.
    for (Program& p : programs) {
        if (!runOnce(p.path).ok) {
            std::fprintf(stderr, "%s did not report its first frame\n", p.path.c_str());
            return 1;
        }
    }
    for (int r = 0; r < runs; ++r) {
        for (Program& p : programs) {
            const Run run = runOnce(p.path);
            if (!run.ok) {
                std::fprintf(stderr, "%s failed on run %d\n", p.path.c_str(), r + 1);
                return 1;
            }
            p.millis.push_back(run.millis);
            p.cpuMillis.push_back(run.cpuMillis);
            p.mebibytes.push_back(run.mebibytes);
        }
    }
    std::printf("%-12s %10s %10s %10s %10s %12s\n", "program", "median ms", "min ms", "max ms", "CPU ms",
                "peak MiB");
    for (const Program& p : programs) {
        std::printf("%-12s %10.1f %10.1f %10.1f %10.1f %12.1f\n", p.name.c_str(), median(p.millis),
                    *std::min_element(p.millis.begin(), p.millis.end()),
                    *std::max_element(p.millis.begin(), p.millis.end()), median(p.cpuMillis),
                    median(p.mebibytes));
    }
    if (programs.size() >= 2) {
        const double base = median(programs.back().millis);
        const double baseCpu = median(programs.back().cpuMillis);
        const double baseMemory = median(programs.back().mebibytes);
        for (size_t i = 0; i + 1 < programs.size(); ++i) {
            std::printf("%s / %s: time %.2fx, CPU %.2fx, peak memory %.2fx\n", programs[i].name.c_str(),
                        programs.back().name.c_str(), median(programs[i].millis) / base,
                        median(programs[i].cpuMillis) / baseCpu, median(programs[i].mebibytes) / baseMemory);
        }
    }
    return 0;
}
