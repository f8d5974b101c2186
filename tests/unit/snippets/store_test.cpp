#include "snippets/store.hpp"

#include <gtest/gtest.h>

#include "support/core_fixture.hpp"

namespace brumeta::snippets::store {
namespace {

class SnippetStoreTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        test::DatabaseTest::SetUp();
        invalidate_cache();
    }
};

TEST_F(SnippetStoreTest, ListsInByteOrderAndKeepsTextsAsGiven) {
    for (const char* trigger : {"alpha", ";a", "Zeta"}) {
        ASSERT_TRUE(create(trigger, std::string("  ") + trigger + "\n"));
    }
    auto all = list();
    ASSERT_TRUE(all);
    std::vector<std::string> triggers;
    for (const auto& s : *all) {
        triggers.push_back(s.trigger);
    }
    EXPECT_EQ(triggers, (std::vector<std::string>{";a", "Zeta", "alpha"}));
    EXPECT_EQ(all->front().content, "  ;a\n");
    EXPECT_EQ(to_json(all->front()).dump(), R"({"id":2,"trigger":";a","content":"  ;a\n"})");
}

TEST_F(SnippetStoreTest, RepeatedTriggerFailsWithTheConstraintTextAndKeepsTheFirst) {
    ASSERT_TRUE(create(";addr", "Via Roma 1"));
    auto again = create(";addr", "altro");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "UNIQUE constraint failed: snippets.trigger");
    EXPECT_EQ(match_trigger("x;addr")->content, "Via Roma 1");
}

TEST_F(SnippetStoreTest, FirstCreatedSuffixWinsAndChangesAreSeenAtOnce) {
    ASSERT_TRUE(create("sig", "short"));
    ASSERT_TRUE(create(";sig", "long"));
    ASSERT_TRUE(create("Sig", "capital"));
    struct Case {
        std::string typed;
        std::optional<std::string> content;
    };
    const std::vector<Case> cases{
        {"x;sig", "short"}, {"sig", "short"}, {"si", std::nullopt}, {"xSig", "capital"}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto m = match_trigger(c.typed);
        EXPECT_EQ(m ? std::optional(m->content) : std::nullopt, c.content) << c.typed;
    }
    ASSERT_TRUE(delete_snippet(1));
    EXPECT_EQ(match_trigger("x;sig")->content, "long") << "a deletion is seen by the next lookup";
    EXPECT_TRUE(delete_snippet(99)) << "a missing id is not an error";
    ASSERT_TRUE(create("", "empty"));
    EXPECT_EQ(match_trigger("anything")->content, "empty") << "an empty trigger ends every text";
}

} // namespace
} // namespace brumeta::snippets::store
