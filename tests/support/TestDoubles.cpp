/*
 * Bodies of the test doubles: the scripted prompt's answers, the in-memory store's replace and
 * journal, a temporary folder that is made and removed, and whole-file byte reads and writes.
 */
#include "TestDoubles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "model/fileformat/TMStream.h"

namespace orlo::test {

bool TScriptedPrompt::Question(const std::string& text)
{
    Questions.push_back(text);
    if (OnQuestion)
        OnQuestion();
    if (Answers.empty())
        return false;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
}

void TMemoryStore::ReplaceAll(const std::vector<std::uint8_t>& bytes)
{
    // exchange clears the flag as it reads it, so exactly one replace fails and leaves Bytes, the
    // journal and Replaces unchanged.
    if (std::exchange(FailNextReplace, false))
        throw EStreamError("Simulated write failure");
    Bytes = bytes;
    Journal.clear();
    ++Replaces;
}

std::uint64_t TMemoryStore::AppendJournal(const std::vector<std::uint8_t>& record)
{
    Journal.push_back(record);
    // The count after this append is the record's sequence number, matching LastSequence: the
    // first record is 1.
    return static_cast<std::uint64_t>(++Appends);
}

TTempDir::TTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orlotask-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TTempDir::~TTempDir()
{
    std::error_code error;
    // Owner permissions are added first so that folders a test locked can still be removed; errors
    // are ignored here.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orlo::test
