// Runs the zyl command line from a test and collects what a user would see.
#ifndef ZYL_TESTS_SUPPORT_TOOL_RUNNER_H
#define ZYL_TESTS_SUPPORT_TOOL_RUNNER_H

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zyltest {

struct ToolRun {
    int exitCode;     // -1 when the tool did not exit normally
    std::string out;  // stdout and stderr together
};

// Runs a shell command line with its stderr joined to its stdout.
inline ToolRun runCommand(const std::string &commandLine) {
    std::string command = commandLine + " 2>&1";
    ToolRun run{-1, ""};
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        run.out.append(buffer, n);
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs `zyl ARGUMENTS` through the shell (so quote as in a terminal).
inline ToolRun runZyl(const std::string &arguments) {
    return runCommand(std::string(ZYL_TEST_BINARY_DIR) + "/tools/zyl/zyl " + arguments);
}

// Runs zyl with these arguments (no shell), stdin from inPath and stdout to
// outPath; its exit code (-1 when it did not exit normally), its stderr in
// *err, and in *maxRssKiB the peak resident set size of the process.
inline int runZylMeasured(const std::vector<std::string> &arguments, const std::string &inPath,
                          const std::string &outPath, std::string *err, long *maxRssKiB) {
    std::string tool = std::string(ZYL_TEST_BINARY_DIR) + "/tools/zyl/zyl";
    std::string errPath = outPath + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || errFd < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(errFd, 2);
        std::vector<char *> argv{const_cast<char *>(tool.c_str())};
        for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    *maxRssKiB = usage.ru_maxrss;
    FILE *f = fopen(errPath.c_str(), "rb");
    err->clear();
    if (f != nullptr) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) err->append(buffer, n);
        fclose(f);
    }
    remove(errPath.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes bytes to the file at path (replacing it); false when it cannot.
inline bool putFile(const std::string &path, const std::string &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && written;
}

// The bytes of the file at path, or "<missing>" when it cannot be read.
inline std::string fileBytes(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), f)) > 0;) bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

}  // namespace zyltest

#endif
