/*
 * Checks that output_file_replacement keeps new text in a temporary file beside the target and
 * puts it under the target's name only on commit. Each test starts in a fresh working directory
 * holding one file, out, with mode 0600, so plain relative names suffice and a listing shows a
 * temporary file left behind. The usual path is to construct a replacement, fill it with
 * write_new, commit it, and compare listing, content and mode. Tests about signals run their body
 * in a child process through EXPECT_EXIT, and the parent then looks at the directory both share.
 */
#include "output_file_replacement.h"
#include "termination_signals.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every test works in an empty directory of its own.
class OutputFileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previous_dir_ = cwd;
        std::string pattern = testing::TempDir() + "output_file_replacement_XXXXXX";
        // mkdtemp overwrites the X characters in the buffer it is given, so pattern holds the real
        // directory name only after this call.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir_ = pattern;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        std::ofstream("out") << "old\n";
        // The mode a stream gives a new file depends on the umask, so it is set outright; the
        // first test expects exactly 0600 after the commit.
        chmod("out", 0600);
    }
    void TearDown() override
    {
        // rmdir takes only an empty directory, so the entries go first, while their relative names
        // still resolve here. std::remove also deletes an empty subdirectory, a FIFO, a socket and
        // a link, without following the link. The list is complete before the first removal, so
        // deleting does not disturb the reading of the directory.
        for (const std::string& name : names())
            std::remove(name.c_str());
        ASSERT_EQ(chdir(previous_dir_.c_str()), 0);
        rmdir(dir_.c_str());
    }

    // Lists whatever stands in the working directory, temporary files included. readdir gives no
    // fixed order, so the names are sorted to let tests compare them with a literal list.
    static std::vector<std::string> names()
    {
        std::vector<std::string> found;
        DIR* dir = opendir(".");
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                found.push_back(name);
        }
        closedir(dir);
        std::sort(found.begin(), found.end());
        return found;
    }

    // A file that cannot be opened gives an empty string, so a comparison with non-empty text also
    // shows that the file exists.
    static std::string content(const char* name)
    {
        std::ifstream in(name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Opens a replacement and writes new text to it, uncommitted.
    static void write_new(output_file_replacement& replacement)
    {
        // A failed ASSERT leaves only this helper and not the calling test, which runs on with the
        // failure recorded.
        ASSERT_TRUE(replacement.open());
        replacement.file() << "new\n";
        ASSERT_TRUE(replacement.finish());
    }

    // Writes and commits the file while the umask is mask; true when it is in
    // place.
    static bool commit_new_under_umask(output_file_replacement& replacement, mode_t mask)
    {
        // The umask belongs to the whole process, so it is put back before returning. It covers
        // everything from open to commit, whichever of these steps settles the mode.
        const mode_t previous_mask = umask(mask);
        write_new(replacement);
        const bool committed = replacement.commit();
        umask(previous_mask);
        return committed;
    }

private:
    std::string previous_dir_;
    std::string dir_;
};

TEST_F(OutputFileReplacementTest, CommitPutsTheFileInPlaceWithTheTargetsPermissions)
{
    output_file_replacement replacement("out");
    EXPECT_TRUE(replacement.is_writable());
    write_new(replacement);
    // Before the commit the target and its temporary file stand side by side in the same
    // directory; afterwards only the target's name may be left.
    EXPECT_EQ(names().size(), 2u);
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
    EXPECT_EQ(content("out"), "new\n");
    struct stat status;
    ASSERT_EQ(stat("out", &status), 0);
    // 07777 drops the file type bits but keeps the set-id and sticky bits, so an unwanted one of
    // those would fail the comparison too.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// The temporary name must not be longer than the target's.
TEST_F(OutputFileReplacementTest, ATargetNameOfTheLongestLengthAllowedIsReplaced)
{
    const long longest = pathconf(".", _PC_NAME_MAX);
    ASSERT_GT(longest, 0);
    // With a limit of 255, for example, the name is 255 characters long. A temporary name made by
    // adding even one character to it could not be created, and opening the replacement would
    // fail.
    const std::string name(static_cast<std::string::size_type>(longest), 'n');
    std::ofstream(name) << "old\n";
    output_file_replacement replacement(name);
    EXPECT_TRUE(replacement.is_writable());
    write_new(replacement);
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(names(), (std::vector<std::string>{name, "out"}));
    EXPECT_EQ(content(name.c_str()), "new\n");
}

// What may stand at the target's name is told from the name alone.  The
// FIFO has a reader, so that opening it for writing would not block but
// succeed, as would opening it through the link.
TEST_F(OutputFileReplacementTest, OnlyNothingALinkOrARegularFileMayBeReplaced)
{
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    // O_NONBLOCK lets the open for reading return at once although no writer exists. The
    // descriptor stays open until the end of the test so that the FIFO keeps its reader.
    const int fifo_reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo_reader, 0);
    ASSERT_EQ(mkdir("directory", 0700), 0);
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    // Binding the address creates the socket's entry in the working directory.
    ASSERT_EQ(bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(symlink("fifo", "link_to_fifo"), 0);
    ASSERT_EQ(symlink("directory", "link_to_directory"), 0);
    ASSERT_EQ(symlink("missing", "dangling_link"), 0);

    // The FIFO and the socket are both refused and special, while the directory is refused without
    // being special. The three links are judged as links, so it does not matter that one leads to
    // a FIFO, one to a directory and one nowhere.
    const struct {
        const char* name;
        bool may_be_replaced;
        bool is_special;
    } targets[] = {{"fifo", false, true},
                   {"directory", false, false},
                   {"socket", false, true},
                   {"link_to_fifo", true, false},
                   {"link_to_directory", true, false},
                   {"dangling_link", true, false},
                   {"new", true, false}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        output_file_replacement replacement(target.name);
        EXPECT_EQ(replacement.is_writable(), target.may_be_replaced);
        EXPECT_EQ(replacement.names_special_file(), target.is_special);
        if (target.may_be_replaced) {
            write_new(replacement);
            ASSERT_TRUE(replacement.commit());
            struct stat status;
            // lstat looks at the name itself. It shows that a link has given way to a regular
            // file, where stat would follow a link that was still there.
            ASSERT_EQ(lstat(target.name, &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(content(target.name), "new\n");
        }
    }
    // Replacing link_to_fifo and link_to_directory must leave what they pointed to untouched.
    struct stat status;
    ASSERT_EQ(lstat("fifo", &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(lstat("directory", &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    close(socket_fd);
    close(fifo_reader);
}

// The bits of a link's target are not those of the file being replaced.
TEST_F(OutputFileReplacementTest, AReplacedLinkGivesTheNewFileTheDefaultPermissions)
{
    std::ofstream("unusual") << "kept\n";
    // 0604 differs from the 0644 expected under umask 022, so a mode copied through the link would
    // show.
    ASSERT_EQ(chmod("unusual", 0604), 0);
    ASSERT_EQ(symlink("unusual", "link"), 0);
    output_file_replacement replacement("link");
    ASSERT_TRUE(commit_new_under_umask(replacement, 022));
    struct stat status;
    ASSERT_EQ(lstat("link", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The default is 0666 without the bits of the umask: 0666 less 022 gives 0644.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    ASSERT_EQ(stat("unusual", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(content("unusual"), "kept\n");
}

// Only the permission bits of the user's own file are taken over.
TEST_F(OutputFileReplacementTest, TheNewFileTakesNoSetIdOrStickyBits)
{
    // 07750 is 0750 with the set-user-ID, set-group-ID and sticky bits added. The execute bits in
    // 0750 tell a mode taken from the old file from the default one, which has none.
    ASSERT_EQ(chmod("out", 07750), 0);
    output_file_replacement replacement("out");
    write_new(replacement);
    ASSERT_TRUE(replacement.commit());
    struct stat status;
    ASSERT_EQ(stat("out", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
}

// Another user's bits are that user's choice, not this one's.
TEST_F(OutputFileReplacementTest, AnotherUsersFileGivesTheNewFileTheDefaultPermissions)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a file to another user";
    ASSERT_EQ(chmod("out", 06777), 0);
    ASSERT_EQ(chown("out", 65534, 65534), 0);
    output_file_replacement replacement("out");
    ASSERT_TRUE(commit_new_under_umask(replacement, 027));
    struct stat status;
    ASSERT_EQ(stat("out", &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    // 0666 less the umask 027 gives 0640; nothing of the old 06777 comes through.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A temporary file taken away makes its step of the commit fail; the steps
// before it, an exchange and a move, are undone.
TEST_F(OutputFileReplacementTest, WhenOneFileCannotBePutInPlaceTheOthersAreUndone)
{
    {
        // The file out exists, so its step is the exchange; other does not, so its step is the
        // move. The third replacement comes last in the list, which means both kinds of step have
        // been done by the time one fails.
        output_file_replacement first("out");
        output_file_replacement second("other");
        output_file_replacement third("third");
        write_new(first);
        write_new(second);
        write_new(third);
        ASSERT_EQ(unlink(third.temporary_name().c_str()), 0);
        const output_file_replacement::commit_failure failure =
            output_file_replacement::commit({&first, &second, &third});
        EXPECT_EQ(failure.not_put_in_place, &third);
        // A null not_restored reports that no earlier step was left standing.
        EXPECT_EQ(failure.not_restored, nullptr);
        EXPECT_EQ(content("out"), "old\n");
        // Undoing a step brings the new text back under the temporary name. The destructors at the
        // end of the block then remove these files, as the listing after it confirms.
        EXPECT_EQ(content(first.temporary_name().c_str()), "new\n");
        EXPECT_EQ(content(second.temporary_name().c_str()), "new\n");
    }
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(OutputFileReplacementTest, WithoutCommitTheTargetStaysAndNoTemporaryFileIsLeft)
{
    {
        // The inner block makes the destructor run before the directory is listed.
        output_file_replacement replacement("out");
        write_new(replacement);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
    EXPECT_EQ(content("out"), "old\n");
}

TEST_F(OutputFileReplacementTest, TerminationSignalsRemoveTheTemporaryFilesAndEndTheRun)
{
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        // The signal must end the child, so std::_Exit(0) is reached only if it did not, and the
        // exit check then fails. Neither way out runs the destructors, so the temporary files have
        // to be removed by what happens on the signal. The parent's listing depends on the child
        // having worked in the same directory, as a forked child does.
        EXPECT_EXIT(
            {
                output_file_replacement first("out");
                output_file_replacement second("other");
                write_new(first);
                write_new(second);
                std::raise(signal_number);
                std::_Exit(0);
            },
            testing::KilledBySignal(signal_number), "");
        EXPECT_EQ(names(), std::vector<std::string>{"out"});
        EXPECT_EQ(content("out"), "old\n");
    }
}

// Set by the program's own handler.
volatile std::sig_atomic_t own_handler_ran = 0;

// Does no more than set a flag of the type that a signal handler may portably write.
void own_handler(int)
{
    own_handler_ran = 1;
}

TEST_F(OutputFileReplacementTest, ASignalTheProgramIgnoresOrHandlesStaysSo)
{
    for (void (*disposition)(int) : {SIG_IGN, own_handler}) {
        // The disposition is set before the replacement exists, and opening the replacement must
        // not displace it. handled_as_set is true when SIGHUP was ignored and the flag is still 0,
        // or when own_handler was set and the flag is 1. The child exits with 0 only if the commit
        // after the signal succeeds as well. The flag changes in the child alone, so the second
        // round starts from 0 again.
        EXPECT_EXIT(
            {
                std::signal(SIGHUP, disposition);
                output_file_replacement replacement("out");
                write_new(replacement);
                std::raise(SIGHUP);
                const bool handled_as_set = (disposition == SIG_IGN) != (own_handler_ran == 1);
                std::_Exit(handled_as_set && replacement.commit() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(content("out"), "new\n");
    }
}

// The lock is one that any other open of the directory contends for.
TEST_F(OutputFileReplacementTest, TheDirectoryLockExcludesEveryOtherHolder)
{
    // A flock lock belongs to one open of the directory, so this separate descriptor contends with
    // the lock even within the same process. LOCK_NB makes the attempts below return at once
    // instead of waiting.
    const int directory = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    {
        const output_file_replacement::directory_locked locked;
        EXPECT_NE(flock(directory, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    // The end of the block destroyed locked and so released the directory.
    EXPECT_EQ(flock(directory, LOCK_EX | LOCK_NB), 0);
    close(directory);
}

// Commits made while the signals are held are all done before a signal that
// came meanwhile ends the run.
TEST_F(OutputFileReplacementTest, CommitsUnderHeldSignalsTakeEffectTogether)
{
    // held is declared last and therefore destroyed first, while both replacements still exist.
    // The SIGTERM raised before the two commits takes effect only then and ends the child. Both
    // names must be in place by that time, with no temporary file beside them.
    EXPECT_EXIT(
        {
            output_file_replacement first("out");
            output_file_replacement second("other");
            write_new(first);
            write_new(second);
            const signals_held held;
            std::raise(SIGTERM);
            first.commit();
            second.commit();
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "out"}));
    EXPECT_EQ(content("out"), "new\n");
}

}  // namespace
