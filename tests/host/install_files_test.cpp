// The installer's file layer on a folder of its own (POSIX): what it
// refuses to read or write, what a replace keeps and leaves, links and hard
// links, the run's lock, and whether a running program holds a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/ufhost/install_files.h"

namespace {

namespace files = ufhost::files;
using files::Held;
using files::Kind;

// Each test gets a new temporary folder, and TearDown removes it with everything left inside.
class InstallFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(files::new_temporary_folder("uflibs-files-", dir_, error)) << error;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string at(const std::string &name) const { return files::join(dir_, name); }
    // Uses write_new, so creating a name that already exists fails the test.
    void make(const std::string &name, const std::string &bytes) const {
        std::string error;
        ASSERT_TRUE(files::write_new(at(name), bytes, error)) << error;
    }
    std::string bytes_of(const std::string &name) const {
        std::string bytes, error;
        EXPECT_TRUE(files::read(at(name), bytes, error)) << error;
        return bytes;
    }
    // The tests compare the listing with vectors in ascending order, such as {"a", "b", "c"}.
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        std::string error;
        EXPECT_TRUE(files::names_in(dir_, names, error)) << error;
        return names;
    }

    std::string dir_;
};

// The link is reported as Kind::link and not as the file it names. The pipe counts as Kind::other.
// Hard links raise the link count from 1 to 2.
TEST_F(InstallFiles, InfoTellsEachKindWithoutFollowingLinks) {
    make("file", "abcd");
    ASSERT_EQ(mkdir(at("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("file", at("link").c_str()), 0);
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    const std::pair<const char *, Kind> cases[] = {
        {"missing", Kind::missing}, {"file", Kind::file},  {"folder", Kind::folder},
        {"link", Kind::link},       {"pipe", Kind::other},
    };
    for (const auto &[name, kind] : cases) EXPECT_EQ(files::info(at(name)).kind, kind) << name;
    EXPECT_EQ(files::info(at("file")).size, 4u);
    EXPECT_EQ(files::info(at("file")).links, 1u);
    ASSERT_EQ(link(at("file").c_str(), at("again").c_str()), 0);
    EXPECT_EQ(files::info(at("file")).links, 2u);
}

TEST_F(InstallFiles, ReadGivesTheWholeFileAndRefusesAnythingElse) {
    // The bytes include a NUL and 0xff, so the read must return all five and not stop at the zero.
    const std::string bytes("MZ\0\x90\xff", 5);
    make("file", bytes);
    EXPECT_EQ(bytes_of("file"), bytes);
    ASSERT_EQ(symlink("file", at("link").c_str()), 0);
    ASSERT_EQ(mkdir(at("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);  // no writer: an open that waited would hang here
    struct Case {
        const char *name;
        unsigned long long most;
        const char *why;
    };
    // The size limit is inclusive: the same 5-byte file is refused at a limit of 4 and read at a
    // limit of 5.
    const Case cases[] = {
        {"link", 100, "it is a link, which is never followed"},
        {"pipe", 100, "not a regular file"},
        {"folder", 100, "not a regular file"},
        {"file", 4, "larger than 4 bytes"},
        {"missing", 100, "No such file or directory"},
    };
    for (const Case &c : cases) {
        std::string got = "untouched", error;
        EXPECT_FALSE(files::read(at(c.name), got, error, c.most)) << c.name;
        EXPECT_EQ(error, "cannot read " + at(c.name) + ": " + c.why);
    }
    std::string got, error;
    EXPECT_TRUE(files::read(at("file"), got, error, 5)) << error;
    EXPECT_EQ(got, bytes);
}

// write_new refuses an existing file and also a link whose target does not exist, and it never
// creates that target through the link.
TEST_F(InstallFiles, WriteNewNeverOverwrites) {
    make("file", "old");
    std::string error;
    EXPECT_FALSE(files::write_new(at("file"), "new", error));
    EXPECT_EQ(error, "cannot write " + at("file") + ": it exists already");
    ASSERT_EQ(symlink("elsewhere", at("link").c_str()), 0);
    EXPECT_FALSE(files::write_new(at("link"), "new", error));
    EXPECT_EQ(bytes_of("file"), "old");
    EXPECT_EQ(files::info(at("elsewhere")).kind, Kind::missing);
}

// After replace, the target keeps its own mode of 0751 and gets the new bytes. The source name is
// gone, leaving only "target" in the folder.
TEST_F(InstallFiles, ReplaceKeepsTheTargetsPermissions) {
    make("target", "old");
    ASSERT_EQ(chmod(at("target").c_str(), 0751), 0);
    make("new", "new bytes");
    std::string error;
    ASSERT_TRUE(files::replace(at("new"), at("target"), error)) << error;
    struct stat s;
    ASSERT_EQ(stat(at("target").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0751u);
    EXPECT_EQ(bytes_of("target"), "new bytes");
    EXPECT_EQ(names(), std::vector<std::string>{"target"});
}

// A stale target+kTemporary left from before must not block the write. Afterwards no temporary of
// any name is left, only "fresh" and "target".
TEST_F(InstallFiles, WriteWholeLeavesNoTemporaryAndTakesTheStaleOneFirst) {
    make("target", "old");
    make(std::string("target") + files::kTemporary, "left by a run that ended halfway");
    std::string error;
    ASSERT_TRUE(files::write_whole(at("target"), "new", error)) << error;
    EXPECT_EQ(bytes_of("target"), "new");
    ASSERT_TRUE(files::write_whole(at("fresh"), "made", error)) << error;
    EXPECT_EQ(bytes_of("fresh"), "made");
    EXPECT_EQ(names(), (std::vector<std::string>{"fresh", "target"}));
}

// The link is replaced by a file of its own; what it pointed at stays.
TEST_F(InstallFiles, WriteWholeOverALinkReplacesTheLinkItself) {
    make("elsewhere", "not ours");
    ASSERT_EQ(symlink("elsewhere", at("link").c_str()), 0);
    std::string error;
    ASSERT_TRUE(files::write_whole(at("link"), "ours", error)) << error;
    EXPECT_EQ(files::info(at("link")).kind, Kind::file);
    EXPECT_EQ(bytes_of("link"), "ours");
    EXPECT_EQ(bytes_of("elsewhere"), "not ours");
}

// make_folder refuses a name already taken, and rename_folder refuses an existing destination. A
// second remove_file of the same name fails. may_write checks that the folder is writable and
// leaves the listing unchanged.
TEST_F(InstallFiles, FoldersMadeListedRenamedAndRemoved) {
    std::string error;
    ASSERT_TRUE(files::make_folder(at("b"), error)) << error;
    ASSERT_TRUE(files::make_folder(at("a"), error)) << error;
    make("c", "");
    EXPECT_FALSE(files::make_folder(at("a"), error));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(files::rename_folder(at("a"), at("b"), error));
    EXPECT_EQ(error, "cannot rename the folder " + at("a") + " to " + at("b") + ": it exists already");
    ASSERT_TRUE(files::rename_folder(at("a"), at("d"), error)) << error;
    EXPECT_TRUE(files::remove_folder(at("d"), error)) << error;
    EXPECT_TRUE(files::remove_file(at("c"), error)) << error;
    EXPECT_FALSE(files::remove_file(at("c"), error));
    EXPECT_EQ(names(), std::vector<std::string>{"b"});
    EXPECT_TRUE(files::may_write(dir_, error)) << error;
    EXPECT_EQ(names(), std::vector<std::string>{"b"});
    std::vector<std::string> none;
    EXPECT_FALSE(files::names_in(at("c"), none, error));
    EXPECT_EQ(error, "cannot list the folder " + at("c") + ": No such file or directory");
}

// flock locks belong to the open file, so a second Lock in the same
// process is refused as another run's would be.
TEST_F(InstallFiles, LockHoldsOutASecondRunAndNamesTheFirst) {
    // lock_holder gives "" when no lock file exists.
    const std::string path = at("install.lock");
    EXPECT_EQ(files::lock_holder(path), "");
    std::string error;
    {
        files::Lock first;
        // The text given to take is what lock_holder later reads back as the holder, and the
        // refusal message quotes it too.
        ASSERT_TRUE(first.take(path, "ufhost --install, process 1234, since 2026-12-13 05:40:12", error)) << error;
        files::Lock second;
        EXPECT_FALSE(second.take(path, "the second", error));
        EXPECT_EQ(error, "another ufhost run holds the lock " + path +
                             ": ufhost --install, process 1234, since 2026-12-13 05:40:12");
        EXPECT_EQ(files::lock_holder(path), "ufhost --install, process 1234, since 2026-12-13 05:40:12");
    }
    // Leaving the scope releases both locks and removes the lock file.
    EXPECT_EQ(files::info(path).kind, Kind::missing);
    EXPECT_EQ(files::lock_holder(path), "");
    // A file left by a run that was killed holds nothing.
    make("install.lock", "a run that ended\n");
    EXPECT_EQ(files::lock_holder(path), "");
    // A stale file does not stop a new take, which then writes its own holder text.
    files::Lock third;
    EXPECT_TRUE(third.take(path, "the third", error)) << error;
    EXPECT_EQ(files::lock_holder(path), "the third");
}

// A write lease is refused while any other open file has it, this
// process's own included.
TEST_F(InstallFiles, HeldWhileAnotherOpenFileHasIt) {
    // With no other descriptor open, the lease can be taken, so held answers no.
    make("lib.so", "ELF");
    std::string why;
    EXPECT_EQ(files::held(at("lib.so"), why), Held::no) << why;
    const int fd = open(at("lib.so").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(files::held(at("lib.so"), why), Held::yes);
    EXPECT_EQ(why, "a running program has it open (close the application first)");
    close(fd);
    // why is reset in the argument itself, so a leftover message cannot pass the check.
    EXPECT_EQ(files::held(at("lib.so"), why = ""), Held::no) << why;
}

// Only the file's owner (or a holder of CAP_LEASE) may take a lease.
TEST_F(InstallFiles, HeldIsUnknownWhereNoLeaseCanBeTaken) {
    // The folder is made 0755 so another user can reach the file. The uid change happens in a
    // forked child, so the test process keeps its rights. The child reports its result only
    // through its exit status.
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to look at a file as another user";
    make("lib.so", "ELF");
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why;
        const bool as_expected = setuid(65534) == 0 && files::held(at("lib.so"), why) == Held::unknown &&
                                 why == "cannot tell whether a running program holds it: Permission denied";
        _exit(as_expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
