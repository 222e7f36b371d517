/*
 * This program started again as a child process that answers through a
 * pipe of its own: how ufhost --compare keeps each library copy away from
 * the other and from itself, so that a crash ends only that child.
 *
 * Beside the pipe, each child has a small page of memory shared with its
 * parent, the board, where it notes the call it is making before making it
 * (a store, where a write to the pipe would cost a system call per call,
 * and under Wine a round trip to its server); after a crash the parent
 * reads there which call it was.  The pipe is the child's only other way
 * back; its standard output goes to the parent's standard error, so
 * nothing a library prints can mix with the answers.  The child learns both
 * from four arguments put last, "--pipe P --board B", which ParentLink::open
 * takes.  The parent's end of the pipe can be read with a time-out, so that
 * waiting for a child never takes a thread of its own (on Windows a named
 * pipe read overlapped, as Windows XP can; elsewhere poll).
 */
#ifndef UFHOST_PROCESS_H
#define UFHOST_PROCESS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ufhost {

/* How a child ended. */
struct Ending {
    bool clean = false;  // exited with status 0
    std::string how;     // "killed by signal 11 (SIGSEGV)", "ended by exception 0xC0000005 (access violation)", ...
};

class Child {
public:
    /* Starts this program with the arguments (and "--pipe P" after them);
       null and a reason when it cannot. */
    static std::unique_ptr<Child> start(const std::vector<std::string> &arguments, std::string &error);
    /* Stops the child if it still runs. */
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    /* Up to size bytes of the child's answers; 0 once the child has closed
       the pipe (it ended) or the pipe broke. */
    std::size_t read(char *buffer, std::size_t size);
    /* The same, waiting at most ms milliseconds for the first byte: 0 and
       late set when none came by then (the child runs on). */
    std::size_t read(char *buffer, std::size_t size, uint32_t ms, bool &late);
    /* Stops the child at once. */
    void kill();
    /* Waits for the child to end and tells how it did. */
    Ending wait();

    /* The call the child noted last: its script and 1 + its step, or step
       0 when it was between calls. */
    struct Place {
        uint32_t script = 0;
        uint32_t step = 0;
    };
    Place place() const;

private:
    Child() = default;
    struct Handles;
    std::unique_ptr<Handles> h_;
    bool waited_ = false;
    Ending ending_;
};

/* The child's end: the pipe and the board. */
class ParentLink {
public:
    ParentLink() = default;
    ~ParentLink();
    ParentLink(const ParentLink &) = delete;
    ParentLink &operator=(const ParentLink &) = delete;

    /* From the values after "--pipe" and "--board"; false when they name
       none. */
    bool open(const std::string &pipe, const std::string &board);
    /* Writes everything; false when the parent is gone. */
    bool write(const std::string &bytes);
    /* Notes the call about to be made (step is 1 + its index), or 0 after
       it. */
    void calling(uint32_t script, uint32_t step) {
        board_[0] = script;
        board_[1] = step;
    }

private:
    intptr_t pipe_ = -1;
    volatile uint32_t *board_ = nullptr;
};

/* Readies a child for a crash: no core file, no error dialog, and on
   Windows the process ends at once with the exception's code as its exit
   status, which the parent reads. */
void prepare_child_for_crashes();

}  // namespace ufhost

#endif
