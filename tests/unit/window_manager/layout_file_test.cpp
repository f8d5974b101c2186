#include "window_manager/layout_file.hpp"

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

using test::Json;
using window_manager::LayoutWindow;
using window_manager::layout_file::Layout;
namespace fake = platform::fake;
namespace layout_file = window_manager::layout_file;

TEST(LayoutFileTest, EveryLayoutReadsBackAsWritten) {
    const std::vector<Layout> layouts{
        {"Lavoro",
         {{"org.gnome.TextEditor", "Appunti | bozza", 0, 0, 960.5, 1080},
          {"firefox-esr", std::nullopt, -1920, 24, 1920, 1056},
          {"org.gnome.Terminal", "", 1e4, 0.25, 640, 480}}},
        {"vuoto", {}},
        {"Città  ", {{"gedit", " perché € 😀", 1, 2, 3, 4}}},
    };
    const auto text = layout_file::write(layouts);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("# ")) << "the file explains itself";
    EXPECT_NE(
        text->find("\n:: Lavoro\norg.gnome.TextEditor | 0 0 960.5 1080 | Appunti | bozza\nfirefox-esr | "
                   "-1920 24 1920 1056\n"),
        std::string::npos)
        << *text;
    EXPECT_EQ(layout_file::read(*text), layouts);

    // Names given twice are told apart; line breaks cannot stay in a line.
    const auto twice =
        layout_file::write({{"A", {}}, {"A", {}}, {"A (2)", {}}, {"b\nc", {{"x", "t\r\nu", 1, 1, 1, 1}}}});
    ASSERT_TRUE(twice);
    EXPECT_EQ(layout_file::read(*twice),
              (std::vector<Layout>{
                  {"A", {}}, {"A (2)", {}}, {"A (2) (2)", {}}, {"b c", {{"x", "t  u", 1, 1, 1, 1}}}}));
    EXPECT_FALSE(layout_file::write({{"A", {{"a|b", std::nullopt, 1, 1, 1, 1}}}}));
}

TEST(LayoutFileTest, HandWrittenFilesAndTheirMistakes) {
    EXPECT_EQ(layout_file::read("# miei\n\n:: Uno\n\n  gedit|1 2  3 4  \n\n:: Due"),
              (std::vector<Layout>{{"Uno", {{"gedit", std::nullopt, 1, 2, 3, 4}}}, {"Due", {}}}))
        << "blank lines, spaces around the fields, no final line end";
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"gedit | 1 2 3 4\n", "riga 1: attesa una riga \":: nome\" prima del contenuto"},
        {":: A\ngedit 1 2 3 4\n",
         "riga 2: attesa una finestra: \"applicazione | x y larghezza altezza | titolo\""},
        {":: A\n | 1 2 3 4\n", "riga 2: manca l'applicazione prima di \"|\""},
        {":: A\ngedit | 1 2 3\n", "riga 2: la posizione vuole quattro numeri: x y larghezza altezza"},
        {":: A\ngedit | 1 2 3 4 5\n", "riga 2: la posizione vuole quattro numeri: x y larghezza altezza"},
        {":: A\n\ngedit | 1 2,5 3 4\n", "riga 3: \"2,5\" non è un numero"},
        {":: A\ngedit | 1 2 0 4\n", "riga 2: larghezza e altezza devono essere maggiori di zero"},
        {":: A\n:: B\n:: A\n", "riga 3: il nome \"A\" compare già prima"},
        {":: A\n::\n", "riga 2: dopo \"::\" va uno spazio e poi il nome"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout_file::read(c.text), std::unexpected(std::string(c.error))) << c.text;
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class LayoutTransferTest : public test::AppTest {};

TEST_F(LayoutTransferTest, ExportEditImportPreviewsThenWritesAndNeverDeletes) {
    const auto add = [](const char* name, const char* json) {
        test::exec_sql(std::string("INSERT INTO window_layouts (name, layout_json) VALUES ('") + name +
                       "', '" + json + "')");
    };
    add("Lavoro", "[]"); // an older layout of the same name, exported as "Lavoro (2)"
    add("Lavoro", R"([{"bundle_id":"gedit","title":null,"x":0,"y":0,"w":800,"h":600}])");
    add("Casa", R"([{"bundle_id":"firefox","title":"Posta","x":10,"y":20,"w":300,"h":200}])");
    add("Vecchio", "[]");
    test::TempDir dir;
    const auto file = dir.path() / "layout.txt";

    EXPECT_EQ(call("wm_layouts_export"), Json(nullptr)) << "cancelled";
    fake::file_chooser::answer_next(file);
    EXPECT_EQ(call("wm_layouts_export"), Json({{"path", file.string()}, {"count", 4}}));
    EXPECT_EQ(fake::file_chooser::asked().back().purpose, platform::file_chooser::Purpose::save);

    // Edited: "Lavoro" moved, "Casa" as it was, "Vecchio" left out, "Nuovo" added.
    std::string text = read_file(file);
    text.replace(text.find("gedit | 0 0 800"), 15, "gedit | 5 0 800");
    text.replace(text.find(":: Vecchio"), 10, ":: Nuovo\nxterm | 1 1 100 100 | shell");
    write_file(file, text);
    fake::file_chooser::answer_next(file);
    EXPECT_EQ(call("wm_layouts_import_preview"),
              Json({{"path", file.string()}, {"new", 2}, {"changed", 1}, {"unchanged", 1}}));
    EXPECT_EQ(call("wm_list_layouts").size(), 4U) << "a preview writes nothing";
    EXPECT_EQ(call("wm_layouts_import_confirm"), Json({{"new", 2}, {"changed", 1}, {"unchanged", 1}}));
    EXPECT_EQ(
        test::query_text("SELECT group_concat(name || '=' || layout_json, ' ') FROM "
                         "(SELECT name, layout_json FROM window_layouts ORDER BY id)"),
        R"(Lavoro=[] Lavoro=[{"bundle_id":"gedit","title":null,"x":5.0,"y":0.0,"w":800.0,"h":600.0}] )"
        R"(Casa=[{"bundle_id":"firefox","title":"Posta","x":10,"y":20,"w":300,"h":200}] Vecchio=[] )"
        R"(Nuovo=[{"bundle_id":"xterm","title":"shell","x":1.0,"y":1.0,"w":100.0,"h":100.0}] Lavoro (2)=[])");
    EXPECT_FALSE(invoke("wm_layouts_import_confirm")) << "the preview was used up";

    // A bad file names its line and writes nothing, also after an earlier good preview.
    fake::file_chooser::answer_next(file);
    ASSERT_TRUE(invoke("wm_layouts_import_preview"));
    write_file(file, ":: Altro\nxterm | 1 1 100 100\n:: Lavoro\ngedit | 1 1 1\n");
    fake::file_chooser::answer_next(file);
    EXPECT_EQ(invoke("wm_layouts_import_preview"),
              std::unexpected(std::string(
                  "layout.txt, riga 4: la posizione vuole quattro numeri: x y larghezza altezza")));
    EXPECT_FALSE(invoke("wm_layouts_import_confirm"));
    EXPECT_EQ(call("wm_list_layouts").size(), 6U);
}

} // namespace
} // namespace brumeta
