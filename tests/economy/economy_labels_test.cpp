// The labels that show balances and prices: the coin balance kept current
// while enabled, and translated texts whose "$" marks get tuning values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/coin_text_listener.h"
#include "economy/cost_value_text.h"
#include "economy/economy_fixture.h"
#include "economy/game_settings.h"
#include "economy/value_texts.h"
#include "engine/node.h"
#include "engine/ui/label.h"
#include "localization/text_translation.h"
#include "localization/translation_scriptable_file.h"

using engine::Label;
using engine::Node;

namespace {

// Swaps in a small English table whose texts differ in how many marks they carry, so the tests can
// tell missing, matching and surplus marks apart.
class EconomyLabelsTest : public EconomyTest {
 protected:
  void SetUp() override {
    // The base set-up clears the translation table, so it has to run before the table below is
    // installed.
    EconomyTest::SetUp();
    auto table = std::make_shared<TranslationScriptableFile>();
    Language en("en");
    en.items = {{"unlock-new-value", "Room for $"},
                {"get-coins-amount", "Get $ coins"},
                {"buy-3-hints", "3 hints for $ ($)"},
                {"cost-win", "Cost $ · Win $"},
                {"one-mark", "Pay $"},
                {"plain", "No $ here"}};
    table->languages = {en};
    TranslationScriptableFile::SetInstance(table);
  }

  // A label translated from `id`, with the value filler T beside it.
  template <typename T = ValueTexts, typename... Args>
  Label* TranslatedLabel(const std::string& id, Args&&... args) {
    Node* node = Node::Create(id);
    Label* label = node->AddComponent<Label>();
    // The order matters: the translation writes its text to the label beside it, and the filler
    // comes last so that it finds the marks already there.
    node->AddComponent<TextTranslation>(id);
    node->AddComponent<T>(std::forward<Args>(args)...);
    return label;
  }
};

TEST_F(EconomyLabelsTest, TheBalanceLabelFollowsTheCoinsOnlyWhileEnabled) {
  GameSettings::SetCoins(250);
  Node* node = Node::Create("Balance");
  Label* label = node->AddComponent<Label>();
  auto* listener = node->AddComponent<CoinTextListener>();
  EXPECT_EQ(label->text, "250");  // picked up its own label and showed the balance at once
  GameSettings::SetCoins(1250);
  EXPECT_EQ(label->text, "1250");  // no grouping

  node->SetActive(false);
  // The change to 7 goes unseen while the node is inactive; enabling it again must read the
  // current balance, not wait for the next change.
  GameSettings::SetCoins(7);
  EXPECT_EQ(label->text, "1250");
  node->SetActive(true);
  EXPECT_EQ(label->text, "7");

  listener->textString = "You have $ coins ($)";
  // The label shows the number passed in, 40, although the stored balance is 7, and every mark in
  // textString is replaced.
  listener->UpdateValue(40);
  EXPECT_EQ(label->text, "You have 40 coins (40)");
  // Once the mark is '#', a '$' is ordinary text and stays.
  listener->replaceChar = '#';
  listener->textString = "# left, not $";
  listener->UpdateValue(3);
  EXPECT_EQ(label->text, "3 left, not $");

  listener->text = nullptr;
  listener->UpdateValue(9);  // no label: nothing to do
  EXPECT_EQ(label->text, "3 left, not $");
}

TEST_F(EconomyLabelsTest, TranslatedLabelsGetTheValuesTheirIdNeeds) {
  GameSettings::SetGalleryPrice(350);
  GameSettings::SetWatchAdsCoinsReward(120);
  struct Case {
    std::string id, shown;
  };
  // The id decides which value is filled in: the gallery price, the advert reward, or the default
  // hint pack price of 1000. The last text has a mark too, but its id has no value, so the mark
  // stays.
  for (const Case& c : {Case{"unlock-new-value", "Room for 350"}, Case{"get-coins-amount", "Get 120 coins"},
                        Case{"buy-3-hints", "3 hints for 1000 ($)"},  // surplus marks stay
                        Case{"plain", "No $ here"}}) {
    EXPECT_EQ(TranslatedLabel(c.id)->text, c.shown) << c.id;
  }
}

TEST_F(EconomyLabelsTest, ValuesAreFilledAgainAfterEveryTranslation) {
  Label* label = TranslatedLabel("get-coins-amount");
  EXPECT_EQ(label->text, "Get 100 coins");
  // The label now reads "Get 100 coins" with no mark left, so the new reward cannot appear until
  // the translation puts its text back.
  GameSettings::SetWatchAdsCoinsReward(150);
  label->node()->SetActive(false);
  label->node()->SetActive(true);  // translates again, so the marks are back to fill
  EXPECT_EQ(label->text, "Get 150 coins");
}

TEST_F(EconomyLabelsTest, AFillerAddedAfterTheTranslationFillsAtOnce) {
  Node* node = Node::Create("Late");
  Label* label = node->AddComponent<Label>();
  auto* translation = node->AddComponent<TextTranslation>("unlock-new-value");
  // Makes sure the translation is already over, so the filler cannot be relying on a later
  // translation to trigger it.
  ASSERT_TRUE(translation->finishedTranslation);
  EXPECT_EQ(label->text, "Room for $");
  // Fills the mark with the default gallery price of 200.
  node->AddComponent<ValueTexts>();
  EXPECT_EQ(label->text, "Room for 200");
}

TEST_F(EconomyLabelsTest, CostLabelsShowThePriceThenTheWinReward) {
  struct Case {
    CostValueText::Type type;
    std::string shown;
  };
  for (const Case& c : {Case{CostValueText::Type::Easy, "Cost 100 · Win 200"},
                        Case{CostValueText::Type::Medium, "Cost 200 · Win 400"},
                        Case{CostValueText::Type::Hard, "Cost 300 · Win 600"}}) {
    // The type is forwarded to the filler's constructor. The first mark gets the price and the
    // second the reward, which is twice the price by default: 100 and 200 for Easy.
    EXPECT_EQ(TranslatedLabel<CostValueText>("cost-win", c.type)->text, c.shown);
  }
  // One mark: the reward has nowhere to go and is dropped.
  EXPECT_EQ(TranslatedLabel<CostValueText>("one-mark", CostValueText::Type::Hard)->text, "Pay 300");
}

}  // namespace
