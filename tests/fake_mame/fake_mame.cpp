// Entry of the stand-in MAME: logs its arguments, then lets the matching road answer.
//   FAKE_MAME_LOG   when set, each invocation that a road answers appends its arguments (one line)
//                   and its working folder (a second line, "cwd <folder>") to this file.
//   FAKE_MAME_ARGS  when set, each invocation that a road answers writes the arguments it received
//                   to this file anew, one per line, so a test sees exactly how they arrived.
#include "fake_mame.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace fake {

namespace {
std::vector<std::pair<std::string, Answer>>& roads() {
    static std::vector<std::pair<std::string, Answer>> r;
    return r;
}

void recordArguments(const Args& args) {
    const std::string file = env("FAKE_MAME_ARGS");
    if (file.empty())
        return;
    if (std::FILE* f = std::fopen(file.c_str(), "w")) {
        for (const std::string& arg : args)
            std::fprintf(f, "%s\n", arg.c_str());
        std::fclose(f);
    }
}

void logInvocation(const Args& args) {
    recordArguments(args);
    const std::string log = env("FAKE_MAME_LOG");
    if (log.empty())
        return;
    if (std::FILE* f = std::fopen(log.c_str(), "a")) {
        for (size_t i = 0; i < args.size(); ++i)
            std::fprintf(f, "%s%s", i ? " " : "", args[i].c_str());
        char cwd[4096] = {};
        std::fprintf(f, "\ncwd %s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
        std::fclose(f);
    }
}
} // namespace

Road::Road(const char* word, Answer answer) { roads().emplace_back(word, std::move(answer)); }

std::string env(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : fallback;
}

} // namespace fake

int main(int argc, char** argv) {
    const fake::Args args(argv + 1, argv + argc);
    for (const auto& [word, answer] : fake::roads()) {
        for (const std::string& arg : args) {
            if (!word.empty() && arg == word) {
                fake::logInvocation(args);
                return answer(args);
            }
        }
    }
    for (const auto& [word, answer] : fake::roads()) {
        if (word.empty()) {
            fake::logInvocation(args);
            return answer(args);
        }
    }
    // Like MAME 0.87 asked what it is (-help, -showusage, -showconfig): no answer, and not one of
    // the program's roads, so not logged either.
    return 0;
}
