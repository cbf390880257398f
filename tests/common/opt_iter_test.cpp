/*
 * Checks the word sources an option parser reads from: an argument array, a string split at
 * delimiters and a stream read line by line. They share one interface: curr() peeks at a word,
 * next() steps past it, and operator() does both. A null pointer marks the end, and further calls
 * must keep returning it; the array and string sources can start again with rewind(). Most tests
 * collect the words with drain, and the last one connects a stream to Options to show that a value
 * may be found on a later line.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every word the iterator hands out through operator(), up to the first NULL.
std::vector<std::string> drain(OptIter& iter)
{
    // The words are copied into strings because a pointer from a stream source does not outlive
    // the loading of the next line.
    std::vector<std::string> words;
    while (const char* word = iter())
        words.push_back(word);
    return words;
}

using Words = std::vector<std::string>;

TEST(OptArgvIter, StepsAndCountsWords)
{
    const char* argv[] = {"a", "b", "c"};
    OptArgvIter iter(3, argv);
    EXPECT_STREQ(iter.curr(), "a");
    EXPECT_STREQ(iter.curr(), "a");
    EXPECT_EQ(iter.index(), 0);
    // Compares addresses, not texts: the iterator hands out the caller's own pointers.
    EXPECT_EQ(iter(), argv[0]);
    EXPECT_EQ(iter(), argv[1]);
    EXPECT_EQ(iter(), argv[2]);
    EXPECT_EQ(iter.index(), 3);
    EXPECT_EQ(iter(), nullptr);
    EXPECT_EQ(iter.curr(), nullptr);
    // Stepping at the end must not move the position, or the index would grow past the word count
    // of 3.
    iter.next();
    EXPECT_EQ(iter.index(), 3);
    iter.rewind();
    EXPECT_STREQ(iter.curr(), "a");
    iter.next();
    EXPECT_STREQ(iter.curr(), "b");
    EXPECT_EQ(iter.index(), 1);
}

TEST(OptArgvIter, NullEntryEndsTheWords)
{
    const char* argv[] = {"a", "b", nullptr, "d", "e"};
    OptArgvIter iter(5, argv);
    EXPECT_EQ(drain(iter), (Words{"a", "b"}));
    // The index stays on the null entry, although five entries were announced; "d" and "e" are not
    // reached.
    EXPECT_EQ(iter.index(), 2);
}

TEST(OptArgvIter, EmptyVectors)
{
    const char* argv[] = {nullptr};
    OptArgvIter none(0, argv);
    OptArgvIter null_first(1, argv);
    // A program started with an empty argument vector passes argc - 1.
    OptArgvIter negative(-1, nullptr);
    // The three kinds of emptiness must look alike: no word, and an index that stays 0 even after
    // a call that would step.
    for (OptArgvIter* iter : {&none, &null_first, &negative}) {
        EXPECT_EQ(iter->curr(), nullptr);
        EXPECT_EQ((*iter)(), nullptr);
        EXPECT_EQ(iter->index(), 0);
    }
}

TEST(OptStrTokIter, SplitsAtDelimiterRuns)
{
    // Kept in an array so that the test can see afterwards whether the splitting wrote into it.
    // Blanks at the ends and in runs give no empty words.
    const char text[] = "  a\tb  c ";
    // A null delimiter text selects white space.
    OptStrTokIter iter(text, nullptr);
    EXPECT_STREQ(iter.curr(), "a");
    EXPECT_STREQ(iter.curr(), "a");
    EXPECT_EQ(drain(iter), (Words{"a", "b", "c"}));
    EXPECT_EQ(iter.curr(), nullptr);
    iter.next();
    EXPECT_EQ(iter(), nullptr);
    EXPECT_STREQ(text, "  a\tb  c ") << "the caller's text must stay untouched";
    iter.rewind();
    EXPECT_STREQ(iter.curr(), "a");
    iter.next();
    EXPECT_STREQ(iter.curr(), "b");
}

TEST(OptStrTokIter, OwnDelimitersAndNoEmptyWords)
{
    OptStrTokIter commas("x,,y,", ",");
    EXPECT_EQ(drain(commas), (Words{"x", "y"}));
    // Delimiters given by the caller replace white space instead of adding to it, so the blank
    // stays inside "x y".
    OptStrTokIter blanks_kept("x y,z", ",");
    EXPECT_EQ(drain(blanks_kept), (Words{"x y", "z"}));
    // The second text holds the white space characters that the default set must cover; it yields
    // no word, before or after a rewind.
    for (const char* text : {"", " \t\r\n\v\f "}) {
        OptStrTokIter iter(text, nullptr);
        EXPECT_EQ(iter.curr(), nullptr);
        EXPECT_EQ(iter(), nullptr);
        iter.rewind();
        EXPECT_EQ(iter.curr(), nullptr);
    }
}

TEST(OptStrTokIter, InterleavedTokenizersKeepTheirOwnPosition)
{
    OptStrTokIter first("a b c", nullptr);
    OptStrTokIter second("x y z", nullptr);
    // The calls alternate on purpose: a position shared between the two objects, as strtok keeps
    // one, would mix their words.
    EXPECT_STREQ(first(), "a");
    EXPECT_STREQ(second(), "x");
    EXPECT_STREQ(first(), "b");
    EXPECT_STREQ(second(), "y");
    EXPECT_STREQ(first(), "c");
    EXPECT_STREQ(second(), "z");
}

TEST(OptIstreamIter, SkipsBlankAndCommentLines)
{
    // A comment may be indented, and the last line counts although no line break ends it.
    std::istringstream in("  # comment\n\none two\n   \n#x\nthree");
    OptIstreamIter iter(in);
    EXPECT_EQ(drain(iter), (Words{"one", "two", "three"}));
    EXPECT_EQ(iter.curr(), nullptr);
    EXPECT_EQ(iter(), nullptr);
    iter.next();
    EXPECT_EQ(iter.curr(), nullptr);
}

TEST(OptIstreamIter, LineEndsAndInnerHashes)
{
    // The carriage return counts as white space, so a line holding nothing else is blank. A hash
    // starts a comment only as the first character after blanks; later in the line it belongs to a
    // word, as in "#e".
    std::istringstream crlf("a b\r\n\r\n  #c\r\nd #e\r\n");
    OptIstreamIter iter(crlf);
    EXPECT_EQ(drain(iter), (Words{"a", "b", "d", "#e"}));
}

TEST(OptIstreamIter, CurrDoesNotConsume)
{
    std::istringstream in("one two\nthree\nfour");
    OptIstreamIter iter(in);
    EXPECT_STREQ(iter.curr(), "one");
    EXPECT_STREQ(iter.curr(), "one");
    EXPECT_STREQ(iter(), "one");
    iter.next();  // past "two"
    EXPECT_STREQ(iter.curr(), "three");
    iter.next();  // past "three", at the end of its line
    iter.next();  // loads the next line and steps past "four"
    EXPECT_EQ(iter.curr(), nullptr);
}

TEST(OptIstreamIter, LongestLineIsRead)
{
    // 1023 characters before the line break.
    const std::string line = "w" + std::string(1021, ' ') + "z";
    ASSERT_EQ(line.size(), 1023u);
    // The line comes twice, with and without a line break after it, since the limit of 1023
    // characters must hold at the end of the stream too.
    std::istringstream in(line + "\nnext\n" + line);
    OptIstreamIter iter(in);
    EXPECT_EQ(drain(iter), (Words{"w", "z", "next", "w", "z"}));
}

TEST(OptIstreamIter, OverlongLineEndsTheWords)
{
    // One character over the limit: 1 + 1022 + 1 = 1024.
    const std::string line = "w" + std::string(1022, ' ') + "z";
    ASSERT_EQ(line.size(), 1024u);
    std::istringstream in("first\n" + line + "\nnext\n");
    OptIstreamIter iter(in);
    // Words of the lines before the overlong one still come out.
    EXPECT_STREQ(iter(), "first");
    EXPECT_EQ(iter.curr(), nullptr);
    // The truncated line's words never come out, nor anything after it.
    EXPECT_EQ(iter.curr(), nullptr);
    iter.next();
    EXPECT_EQ(iter(), nullptr);
}

TEST(OptIstreamIter, FailedStreamGivesNoWords)
{
    std::istringstream in("a b\n");
    // The stream has already failed before the iterator sees it, so its readable text must give no
    // words.
    in.setstate(std::ios::failbit);
    OptIstreamIter iter(in);
    EXPECT_EQ(iter.curr(), nullptr);
    EXPECT_EQ(iter(), nullptr);
}

TEST(OptIstreamIter, FeedsTheParser)
{
    const char* const optv[] = {"h|help", "f:file", nullptr};
    std::istringstream in("# options\n-h\n  --file\n   name rest\n");
    OptIstreamIter iter(in);
    Options opts("prog", optv);
    const char* optarg = nullptr;
    EXPECT_EQ(opts(iter, optarg), 'h');
    // The option ends its line, so its required value comes from the next one.
    ASSERT_EQ(opts(iter, optarg), 'f');
    // The value points into the line now loaded, so it is checked before the parser goes on.
    EXPECT_STREQ(optarg, "name");
    // "rest" is no option; the parser reports the end and leaves the word with the iterator.
    EXPECT_EQ(opts(iter, optarg), 0);
    EXPECT_STREQ(iter.curr(), "rest");
}

}  // namespace
