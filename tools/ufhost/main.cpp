/*
 * ufhost: a report host for trying the report-function libraries without
 * the report engine.  It loads them from their files, lists their function
 * tables and runs formula lines or scripts against them.
 *
 *   ufhost [-l] [-n] [-e LINE]... [-f SCRIPT]... LIBRARY...
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ufhost/host.h"
#include "tools/ufhost/text.h"

namespace {

constexpr const char *kUsage =
    "usage: ufhost [OPTIONS] LIBRARY...\n"
    "Loads report-function libraries from their files, as the report engine does.\n"
    "\n"
    "  -l, --list            list each library's function table (the default when\n"
    "                        neither -e nor -f is given)\n"
    "  -e, --eval LINE       run one formula line, e.g.\n"
    "                        -e 'CRWParaExtenso(2345.67, \"euros\", \"c\xC3\xAAntimos\")'\n"
    "  -f, --file SCRIPT     run a script file of formula lines (- reads standard input)\n"
    "  -n, --engine-numbers  print Number results as the engine holds them (times 100)\n"
    "  -h, --help            show this help\n"
    "\n"
    "Options run in the order given.  Exit status: 0 done, 1 a line failed,\n"
    "2 bad usage or a file that is not a report-function library.\n";

struct Action {
    char kind;  // 'l', 'e', 'f'
    std::string argument;
};

int usage_error(const std::string &message) {
    std::cerr << "ufhost: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    ufhost::Options options;
    std::vector<Action> actions;
    std::vector<std::string> libraries;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a == "-l" || a == "--list") {
            actions.push_back({'l', {}});
        } else if (a == "-n" || a == "--engine-numbers") {
            options.engine_numbers = true;
        } else if (a == "-e" || a == "--eval" || a == "-f" || a == "--file") {
            const char *v = value();
            if (v == nullptr) return usage_error(ufhost::cat(a, " needs an argument"));
            actions.push_back({a[1] == 'e' || a == "--eval" ? 'e' : 'f', v});
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error(ufhost::cat("unknown option ", a));
        } else {
            libraries.push_back(a);
        }
    }
    if (libraries.empty()) return usage_error("no library given");
    if (actions.empty()) actions.push_back({'l', {}});

    ufhost::Host host(options);
    for (const std::string &path : libraries) {
        std::string error;
        if (!host.load(path, error)) {
            std::cerr << path << ": " << error << "\n";
            return 2;
        }
    }

    int evals = 0;
    for (const Action &act : actions) {
        int status = 0;
        if (act.kind == 'l') {
            host.list(std::cout);
        } else if (act.kind == 'e') {
            std::istringstream line(act.argument);
            status = host.run_script(line, ufhost::cat("eval ", ++evals), std::cout, std::cerr);
        } else if (act.argument == "-") {
            status = host.run_script(std::cin, "<stdin>", std::cout, std::cerr);
        } else {
            std::ifstream file(act.argument, std::ios::binary);
            if (!file) {
                std::cerr << act.argument << ": cannot open: " << std::strerror(errno) << "\n";
                return 2;
            }
            status = host.run_script(file, act.argument, std::cout, std::cerr);
        }
        if (status != 0) return status;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
