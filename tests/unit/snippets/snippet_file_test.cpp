#include "snippets/snippet_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/controls.hpp"
#include "support/core_fixture.hpp"

namespace brumeta {
namespace {

using snippets::snippet_file::Entry;
using test::Json;
namespace fake = platform::fake;

TEST(SnippetFileTest, EveryContentReadsBackAsWritten) {
    const std::vector<Entry> entries{
        {";firma", "Cordiali saluti,\nAnna"},
        {";vuoto", ""},
        {";a capo", "fine riga\n"},
        {";righe vuote", "\n\nmezzo\n\n"},
        {";simili", ":: non è un trigger\n\\ barra\n::\n\\\n# non un commento"},
        {"  spazi  ", "  testo con spazi  "},
        {";città", "perché € 😀\ttab\r\nCRLF"},
    };
    const std::string text = snippets::snippet_file::write(entries);
    EXPECT_TRUE(text.starts_with("# ")) << "the file explains itself";
    EXPECT_NE(text.find("\n:: ;firma\nCordiali saluti,\nAnna\n:: ;vuoto\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\\:: non è un trigger\n\\\\ barra\n\\::\n\\\\\n# non"), std::string::npos) << text;
    EXPECT_EQ(snippets::snippet_file::read(text), entries);
}

TEST(SnippetFileTest, HandWrittenFilesAndTheirMistakes) {
    EXPECT_EQ(snippets::snippet_file::read("\xEF\xBB\xBF# mie\n\n:: ;a\nuno\n:: ;b\ndue"),
              (std::vector<Entry>{{";a", "uno"}, {";b", "due"}}))
        << "a byte-order mark, comments and no final line end";
    EXPECT_EQ(snippets::snippet_file::read(""), std::vector<Entry>{});
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# ok\ntesto senza trigger\n", "riga 2: attesa una riga \":: trigger\" prima del contenuto"},
        {":: ;a\nx\n::;b\ny\n", "riga 3: dopo \"::\" va uno spazio e poi il trigger"},
        {":: ;a\nx\n::  \n", "riga 3: trigger vuoto"},
        {":: ;a\nx\n:: ;b\n:: ;a\n", "riga 4: il trigger \";a\" compare già prima"},
        {":: ;a\nok\n\xff\n", "riga 3: il testo non è UTF-8 valido"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(snippets::snippet_file::read(c.text), std::unexpected(std::string(c.error))) << c.text;
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class SnippetTransferTest : public test::AppTest {};

TEST_F(SnippetTransferTest, ExportEditImportPreviewsThenWritesAndNeverDeletes) {
    call("snippets_create", {{"input", {{"trigger", ";a"}, {"content", "uno"}}}});
    call("snippets_create", {{"input", {{"trigger", ";b"}, {"content", "due\nrighe"}}}});
    call("snippets_create", {{"input", {{"trigger", ";c"}, {"content", "tre"}}}});
    test::TempDir dir;
    const auto file = dir.path() / "snippet.txt";

    EXPECT_EQ(call("snippets_export"), Json(nullptr)) << "cancelled";
    fake::file_chooser::answer_next(file);
    EXPECT_EQ(call("snippets_export"), Json({{"path", file.string()}, {"count", 3}}));
    const auto asked = fake::file_chooser::asked();
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].purpose, platform::file_chooser::Purpose::save);

    // Edited: ";a" changed, ";b" as it was, ";c" left out, ";d" new.
    std::string text = read_file(file);
    text.replace(text.find("uno"), 3, "UNO");
    text.replace(text.find(":: ;c"), std::string(":: ;c\ntre\n").size(), ":: ;d\nquattro\n");
    write_file(file, text);
    fake::file_chooser::answer_next(file);
    EXPECT_EQ(call("snippets_import_preview"),
              Json({{"path", file.string()}, {"new", 1}, {"changed", 1}, {"unchanged", 1}}));
    EXPECT_EQ(call("snippets_list").size(), 3U) << "a preview writes nothing";
    EXPECT_EQ(call("snippets_import_confirm"), Json({{"new", 1}, {"changed", 1}, {"unchanged", 1}}));
    std::vector<std::string> now;
    for (const auto& s : call("snippets_list")) {
        now.push_back(s["trigger"].get<std::string>() + "=" + s["content"].get<std::string>());
    }
    EXPECT_EQ(now, (std::vector<std::string>{";a=UNO", ";b=due\nrighe", ";c=tre", ";d=quattro"}));
    EXPECT_FALSE(invoke("snippets_import_confirm")) << "the preview was used up";

    // A bad file names its line and writes nothing, also after an earlier good preview.
    write_file(file, ":: ;e\ncinque\n:: ;a\nx\n:: ;e\nbis\n");
    fake::file_chooser::answer_next(file);
    EXPECT_EQ(invoke("snippets_import_preview"),
              std::unexpected(std::string("snippet.txt, riga 5: il trigger \";e\" compare già prima")));
    EXPECT_FALSE(invoke("snippets_import_confirm"));
    EXPECT_EQ(call("snippets_list").size(), 4U);
    EXPECT_TRUE(fake::file_chooser::asked().back().purpose == platform::file_chooser::Purpose::open);
}

} // namespace
} // namespace brumeta
