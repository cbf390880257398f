/*
 * Builds argument vectors as main would receive them, including an empty one and one with a null
 * name, and checks what program_arguments makes of each.
 */
#include "program_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ArgumentsCase {
    const char* title;
    std::vector<const char*> argv;  // without its closing null pointer
    const char* name;
    std::vector<std::string> words;
};

}  // namespace

TEST(ProgramArguments, NameWordsAfterItAndErrorLeadIn)
{
    const ArgumentsCase cases[] = {
        {"name and words", {"./bin/prog", "-e", "1", "2"}, "./bin/prog", {"-e", "1", "2"}},
        {"name only", {"prog"}, "prog", {}},
        {"empty argument vector", {}, "own_name", {}},
        {"null name", {nullptr}, "own_name", {}},
    };
    for (const ArgumentsCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The closing null pointer is added here but not counted, as for main. The empty case thus
        // passes a count of 0 and an array whose first entry is null, and name() must fall back to
        // own_name.
        std::vector<char*> argv;
        for (const char* word : c.argv)
            argv.push_back(const_cast<char*>(word));
        argv.push_back(nullptr);
        const program_arguments args(static_cast<int>(c.argv.size()), argv.data(), "own_name");
        EXPECT_STREQ(args.name(), c.name);
        // Never the name it was started under.
        EXPECT_EQ(args.error_msg_leadin(), "ERROR prog: own_name: ");
        ASSERT_EQ(args.count(), static_cast<int>(c.words.size()));
        for (int i = 0; i < args.count(); ++i)
            EXPECT_EQ(args[i], c.words[i]);
        // The words after the name must keep their closing null pointer.
        EXPECT_EQ(args.words()[args.count()], nullptr);
    }
}
