/*
 * ufhost: a report host for trying the report-function libraries without
 * the report engine.  It loads them from their files, lists their function
 * tables and runs formula lines or scripts against them; or it compares two
 * copies of one library call by call (compare.h).
 *
 *   ufhost [-l] [-n] [-e LINE]... [-f SCRIPT]... LIBRARY...
 *   ufhost --compare OLD NEW [--cases N] [--seed S] [--all] ...
 *   ufhost --install APP, --rollback APP [BACKUP], --installed APP (install.h)
 *   ufhost --find FOLDER (find.h)
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/options/options.h"
#include "tools/ufhost/compare.h"
#include "tools/ufhost/compare_child.h"
#include "tools/ufhost/find.h"
#include "tools/ufhost/host.h"
#include "tools/ufhost/install.h"
#include "tools/ufhost/install_files.h"
#include "tools/ufhost/messages.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/text.h"

namespace {

// Printed first by help(), ahead of kHostUsage and each command's own usage; its closing blank
// line sets the synopsis apart from the sections that follow.
constexpr const char *kSynopsis =
    "usage: ufhost [-l] [-n] [-e LINE]... [-f SCRIPT]... LIBRARY...\n"
    "       ufhost --compare OLD NEW [--cases N] [--seed S] [--all] [--quick] [--show N]\n"
    "                                [--library NAME] [--timeout SEC]\n"
    "       ufhost --install APP [--accept-differences] [--quick] [--package DIR]\n"
    "       ufhost --rollback APP [BACKUP] [--package DIR]\n"
    "       ufhost --installed APP [--package DIR]\n"
    "       ufhost --find FOLDER [--progress N]\n"
    "       ufhost --help\n"
    "\n";

// Printed only by help(). The exit statuses it states are the ones host_command gives: 2 from
// usage_error and from load_libraries, 1 from a failed line or a failed write to standard output,
// and 2 again for a script file that cannot be opened.
constexpr const char *kHostUsage =
    "ufhost [OPTIONS] LIBRARY...\n"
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
    "2 bad usage or a file that is not a report-function library.\n"
    "A line may give a Number as an invoice's field prints it with the host's own\n"
    "Format(Number, decimals): Format(70.51000000000002, 2) is \"70,51\".\n"
    "\n";

// Appended by help() only because its kCommands entry carries it. The defaults it names are not
// set in this file; they come from parse_compare_options and CompareOptions.
constexpr const char *kCompareUsage =
    "  --compare OLD NEW     put the same calls to two copies of one library (say the\n"
    "                        old sumlib.dll and a new one), each in a process of its\n"
    "                        own, and report every difference and crash\n"
    "      --cases N         scripts of calls to put (default 1000)\n"
    "      --seed S          the seed of their random inputs (default 1)\n"
    "      --all             also the inputs the old libraries are known to misbehave\n"
    "                        on (left out by default, and listed)\n"
    "      --quick           the probes of single cases without their sweeps, and 50\n"
    "                        scripts unless --cases says: a first look where the\n"
    "                        whole comparison would take long\n"
    "      --show N          differences shown in full (default 50)\n"
    "      --library NAME    sumlib, monlib or fxlib, when the file names do not tell\n"
    "      --timeout SEC     the longest one script of calls may take (default 60;\n"
    "                        0: no limit)\n"
    "  Exit status: 0 no difference, 1 a difference or a crash, 2 bad usage or a\n"
    "  file that cannot be loaded.\n"
    "\n";

// One step of the host command, kept in command-line order. The argument is empty for 'l', the
// formula line for 'e', and a script path or "-" for 'f'.
struct Action {
    char kind;  // 'l', 'e', 'f'
    std::string argument;
};

// One line that says what was wrong: the whole help would push it off a
// Windows console.
int usage_error(const std::string &message) { return ufhost::usage_error(std::cerr, message); }

// Declared here because host_command calls it, while its definition must follow kCommands, whose
// usages it prints.
int help();

// args[0] is "--compare" itself, matched by main, so it is dropped before parsing. Whether
// progress is shown is never an option: it is set after parsing, from whether standard error is a
// terminal.
int compare_command(const std::vector<std::string> &args) {
    ufhost::CompareOptions options;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string error;
    if (!ufhost::parse_compare_options(rest, options, error)) return usage_error(error);
    options.progress = ufhost::stderr_is_terminal();
    return ufhost::compare_libraries(options, std::cout, std::cerr);
}

// What read_host_options fills: options go to the Host constructor, every library is loaded before
// any action, and actions then run in order.
struct HostCommand {
    ufhost::Options options;
    std::vector<Action> actions;
    std::vector<std::string> libraries;
    bool help = false;
};

// Options run in the order given, so each -l, -e and -f is kept in turn.
bool read_host_options(tools::Options &in, HostCommand &c) {
    std::string value;
    while (!in.done()) {
        if (in.take({"-h", "--help"})) {
            c.help = true;
            in.rest();  // help is all that is done
        } else if (in.take({"-l", "--list"})) {
            c.actions.push_back({'l', {}});
        } else if (in.take({"-n", "--engine-numbers"})) {
            c.options.engine_numbers = true;
        } else if (in.take({"-e", "--eval", "-f", "--file"})) {
            // in.option() is the spelling just taken, so the short and long forms map to the same
            // kind.
            const char kind = in.option() == "-e" || in.option() == "--eval" ? 'e' : 'f';
            // When no value can be taken, the action is not recorded and reading goes on.
            if (!in.text(value)) continue;
            // A folder given to -f is refused while reading, before any library loads. The action
            // is still pushed, but the failure makes the whole read return false.
            if (kind == 'f' && ufhost::files::info(value).kind == ufhost::files::Kind::folder)
                in.fail(ufhost::cat(value, " is a folder: -f takes a script file"));
            c.actions.push_back({kind, value});
        } else if (in.at_option()) {
            in.unknown();
        } else {
            c.libraries.push_back(in.operand());
        }
    }
    // Help alone needs no library. The check runs only when nothing has failed yet.
    if (in.ok() && !c.help && c.libraries.empty()) in.fail("no library given");
    // With no -l, -e or -f, a listing is the one action.
    if (c.actions.empty()) c.actions.push_back({'l', {}});
    return in.ok();
}

// Stops at the first library that cannot be loaded. The error names the path as the user gave it,
// not the loadable one. The caller turns false into exit status 2.
bool load_libraries(ufhost::Host &host, const std::vector<std::string> &libraries) {
    for (const std::string &path : libraries) {
        std::string error;
        // An empty result means failure, with error filled in.
        const std::string loadable = ufhost::loadable_path(path, error);
        if (loadable.empty() || !host.load(loadable, error)) {
            std::cerr << path << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

// One -l, -e or -f: 0, 1 for a line that failed, 2 for a file not opened.
int run_action(ufhost::Host &host, const Action &act, int &evals) {
    if (act.kind == 'l') {
        host.list(std::cout);
        return 0;
    }
    if (act.kind == 'e') {
        std::istringstream line(act.argument);
        return host.run_script(line, ufhost::cat("eval ", ++evals), std::cout, std::cerr);
    }
    if (act.argument == "-") return host.run_script(std::cin, "<stdin>", std::cout, std::cerr);
    std::ifstream file;
    ufhost::open_input(file, act.argument);
    // The reason comes from errno as the failed open left it, so nothing may run between the open
    // and this report.
    if (!file) {
        std::cerr << act.argument << ": cannot open: " << std::strerror(errno) << "\n";
        return 2;
    }
    return host.run_script(file, act.argument, std::cout, std::cerr);
}

// The first action with a nonzero status ends the run, so later actions after a failed line never
// run.
int host_command(const std::vector<std::string> &args) {
    tools::Options in(args);
    HostCommand c;
    if (!read_host_options(in, c)) return usage_error(in.error());
    if (c.help) return help();
    ufhost::Host host(c.options);
    if (!load_libraries(host, c.libraries)) return 2;
    int evals = 0;
    for (const Action &act : c.actions)
        if (const int status = run_action(host, act, evals); status != 0) return status;
    // Flushing before testing the stream lets a failed write, such as to a closed pipe, give
    // status 1 even when every line succeeded.
    std::cout.flush();
    return std::cout ? 0 : 1;
}

int install_command(const std::vector<std::string> &args) { return ufhost::install_command(args, std::cout, std::cerr); }

int find_command(const std::vector<std::string> &args) { return ufhost::find_command(args, std::cout, std::cerr); }

/* ufhost's commands: the first argument chooses one, else the host runs
   the arguments.  A child process's entry is started by ufhost itself and
   has no usage. */
struct Command {
    // Matched exactly against the first argument, so "--compare" and "--compare-side" cannot be
    // taken for one another.
    const char *flag;
    int (*run)(const std::vector<std::string> &args);
    // Null leaves the command out of help().
    const char *usage;
};

// The three install flags share install_command, which gets the whole argument list, flag
// included; only --install brings a usage text.
const Command kCommands[] = {
    {"--compare-side", ufhost::compare_side, nullptr},
    {"--install-load-check", ufhost::install_load_side, nullptr},
    {"--compare", compare_command, kCompareUsage},
    {"--install", install_command, ufhost::install_usage()},
    {"--rollback", install_command, nullptr},
    {"--installed", install_command, nullptr},
    {"--find", find_command, ufhost::find_usage()},
};

int help() {
    std::cout << kSynopsis << kHostUsage;
    for (const Command &c : kCommands)
        if (c.usage != nullptr) std::cout << c.usage;
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    ufhost::setup_standard_streams();
    // args[0] is compared with each command flag, so the vector holds the arguments after the
    // program's own name.
    const std::vector<std::string> args = ufhost::utf8_arguments(argc, argv);
    for (const Command &c : kCommands)
        if (!args.empty() && args[0] == c.flag) return c.run(args);
    return host_command(args);
}
