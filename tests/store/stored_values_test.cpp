// Values in a store are checked by the race form's own rules: what the form
// can hold is saved and loaded unchanged, anything else is refused on the
// way in and reported as damage on the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

// One edit to an otherwise sound race, so that a refusal can only come from the value named in
// what. GoogleTest finds PrintTo by its name and prints the label instead of the raw bytes of the
// struct.
struct ValueCase {
  const char* what;
  std::function<void(race::RaceCard&)> change;
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.what; }
};

// Makes a label into a test name, for which GoogleTest takes only letters, digits and underscores:
// "rating below -9" becomes "rating_below__9". Names must be unique within a suite, so two labels
// may not differ in punctuation alone.
std::string CaseName(const ::testing::TestParamInfo<ValueCase>& info) {
  std::string name = info.param.what;
  for (char& c : name) {
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Values the form itself can leave in the record (F1 and a second Esc leave
// fields unchecked), so a saved race may hold them.
const ValueCase kHeldByTheForm[] = {
    {"empty date", [](race::RaceCard& c) { c.RaceDate = "  /  /  "; }},
    {"date left half typed", [](race::RaceCard& c) { c.RaceDate = "06/  /91"; }},
    {"date with no such month", [](race::RaceCard& c) { c.RaceDate = "13/45/91"; }},
    {"empty track", [](race::RaceCard& c) { c.TrackName = ""; }},
    {"track of 20 characters", [](race::RaceCard& c) { c.TrackName = "Santa Anita Park 123"; }},
    {"race number with a blank", [](race::RaceCard& c) { c.RaceNumber = " 7"; }},
    {"race number with a sign", [](race::RaceCard& c) { c.RaceNumber = "-1"; }},
    {"no horses yet", [](race::RaceCard& c) { c.HorseCount = 0; }},
    {"horse count past 13", [](race::RaceCard& c) { c.HorseCount = 99; }},
    {"name of 17 characters", [](race::RaceCard& c) { c.HorseNames[13] = "Thunder Road Lady"; }},
    {"name in lower case", [](race::RaceCard& c) { c.HorseNames[2] = "misty"; }},
    {"lowest rating", [](race::RaceCard& c) { c.Ratings[1][1] = -9; }},
    {"highest rating", [](race::RaceCard& c) { c.Ratings[13][8] = 99; }},
};

// Values no field of the form can hold.
const ValueCase kNotHeldByTheForm[] = {
    {"date too short", [](race::RaceCard& c) { c.RaceDate = "6/14/91"; }},
    {"date with dashes", [](race::RaceCard& c) { c.RaceDate = "06-14-91"; }},
    {"date with a letter", [](race::RaceCard& c) { c.RaceDate = "06/14/9x"; }},
    {"track of 21 characters", [](race::RaceCard& c) { c.TrackName = "Santa Anita Park 1234"; }},
    {"track with an escape", [](race::RaceCard& c) { c.TrackName = "\x1b[2J"; }},
    {"race number with a letter", [](race::RaceCard& c) { c.RaceNumber = "7a"; }},
    {"race number of three", [](race::RaceCard& c) { c.RaceNumber = "107"; }},
    {"horse count of 100", [](race::RaceCard& c) { c.HorseCount = 100; }},
    {"horse count not whole", [](race::RaceCard& c) { c.HorseCount = 2.5f; }},
    {"name of 18 characters", [](race::RaceCard& c) { c.HorseNames[1] = "Thunder Road Ladyy"; }},
    {"name with a tab", [](race::RaceCard& c) { c.HorseNames[3] = "Tab\there"; }},
    {"name with a byte past 126", [](race::RaceCard& c) { c.HorseNames[4] = "Caf\xc3\xa9"; }},
    {"rating below -9", [](race::RaceCard& c) { c.Ratings[2][3] = -10; }},
    {"rating of 100", [](race::RaceCard& c) { c.Ratings[5][5] = 100; }},
    {"rating not whole", [](race::RaceCard& c) { c.Ratings[7][2] = 3.5f; }},
    {"rating not a number", [](race::RaceCard& c) { c.Ratings[8][1] = std::nanf(""); }},
};

// Each case gets a new, empty store. The order of the members matters: folder must exist before
// store is opened in it, and since members are destroyed in reverse, the store is closed before
// its folder is deleted.
class HeldValueTest : public ::testing::TestWithParam<ValueCase> {
 protected:
  testing::TempFolder folder;
  std::unique_ptr<RaceStore> store = testing::OpenStore(folder.File("races.sqlite3"));
};

// Every field of the card that a case may change is compared, not just the changed one, so a value
// that spilled into its neighbour would show as well.
TEST_P(HeldValueTest, IsSavedAndLoadedUnchanged) {
  SavedRace race = testing::FullRace();
  GetParam().change(race.card);
  store->Insert(race);
  const auto loaded = store->Load(race.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->card.RaceDate, race.card.RaceDate);
  EXPECT_EQ(loaded->card.TrackName, race.card.TrackName);
  EXPECT_EQ(loaded->card.RaceNumber, race.card.RaceNumber);
  EXPECT_EQ(loaded->card.HorseCount, race.card.HorseCount);
  EXPECT_EQ(loaded->card.HorseNames, race.card.HorseNames);
  // Exact comparison is right here: the ratings are whole numbers from -9 to 99, which a float
  // holds without rounding.
  EXPECT_EQ(loaded->card.Ratings, race.card.Ratings);
}

INSTANTIATE_TEST_SUITE_P(Form, HeldValueTest, ::testing::ValuesIn(kHeldByTheForm), CaseName);

using RefusedValueTest = HeldValueTest;

// Tries both ways into the store, a new race and a change to a saved one, since a check made in
// only one of them would let the value in by the other. The suite shares the fixture of
// HeldValueTest under a second name, which lets it be given its own list of values.
TEST_P(RefusedValueTest, IsNotSaved) {
  SavedRace race = testing::FullRace();
  GetParam().change(race.card);
  EXPECT_THROW(store->Insert(race), StoreError);
  // The store was empty before, so finding no last race shows that the refused insert left no row
  // behind.
  EXPECT_FALSE(store->Last());

  SavedRace sound = testing::FullRace();
  store->Insert(sound);
  // The copy is made after Insert, so it carries the ID of the stored race and Update is aimed at
  // a row that exists.
  SavedRace changed = sound;
  GetParam().change(changed.card);
  EXPECT_THROW(store->Update(changed), StoreError);
  // A successful update raises the revision by one, so a revision still at 1 shows that the row
  // was left alone.
  EXPECT_EQ(store->Load(sound.id)->revision, 1);
}

INSTANTIATE_TEST_SUITE_P(Form, RefusedValueTest, ::testing::ValuesIn(kNotHeldByTheForm), CaseName);

// A row changed behind the program's back, as a file a user was sent may be.
struct DamagedRow {
  // Serves as the printed label and, with punctuation replaced, as the test's name, so it must
  // differ from the others in its letters or digits.
  const char* what;
  const char* assignment;  // SQL applied to the one race's row
  friend void PrintTo(const DamagedRow& d, std::ostream* out) { *out << d.what; }
};

// SQLite keeps a value of the wrong type if the column cannot convert it: 'many' stays text in a
// REAL column, where '12' would have become 12.0. The finish holds one byte for each of the 13
// rows, its place or 0; two firsts use up places 1 and 2, so a second place after them is wrong.
// Cases with a bad payoff also set a winner, so that the payoff is the only fault. Eight weights
// of 4 bytes take 32 bytes, so 28 make seven.
const DamagedRow kDamagedRows[] = {
    {"escape in the track", "track = char(27) || '[31mRed'"},
    {"track too long", "track = 'Santa Anita Park Downs'"},
    {"date not a date", "race_date = 'yesterday'"},
    {"name too long", "name_5 = 'Eighteen characters'"},
    {"name not text", "name_6 = X'00'"},
    // 100.0 as the first rating; || makes a text, hence the cast.
    {"rating past the field", "ratings = CAST(X'0000C842' || substr(ratings, 5) AS BLOB)"},
    {"ratings cut short", "ratings = substr(ratings, 1, 100)"},
    {"ratings as text", "ratings = 'twelve'"},
    {"horse count not whole", "horse_count = 3.25"},
    {"horse count as text", "horse_count = 'many'"},
    {"race number as bytes", "race_number = X'3037'"},
    {"unknown state", "state = 'done'"},
    {"save time not a time", "last_saved = char(27) || 'c'"},
    {"program version with an escape", "program_version = '1.0' || char(27)"},
    {"ranking beyond the field",
     "state = 'ranked', scores = X'0000C842', ranking = X'02', "
     "weights = zeroblob(32)"},
    {"scores of a broken size",
     "state = 'ranked', scores = X'0000', ranking = X'01', "
     "weights = zeroblob(32)"},
    {"seven weights",
     "state = 'ranked', scores = X'0000C842', ranking = X'01', "
     "weights = zeroblob(28)"},
    {"finish of a broken size", "finish = X'0102'"},
    {"second place after a dead heat for first", "finish = X'01010200000000000000000000'"},
    {"dead-heat payoffs without a dead heat",
     "finish = X'01000000000000000000000000', dead_heat_payoffs = X'0000000000001040'"},
    {"dead-heat payoffs of a broken size",
     "finish = X'01010000000000000000000000', dead_heat_payoffs = X'00001040'"},
    {"a negative dead-heat payoff",
     "finish = X'01010000000000000000000000', dead_heat_payoffs = X'00000000000010C0'"},
    {"place beyond the form", "finish = X'0E000000000000000000000000'"},
    {"finish as text", "finish = 'first'"},
    {"payoff of nothing", "finish = X'01000000000000000000000000', win_payoff = 0"},
    {"payoff below nothing", "finish = X'01000000000000000000000000', win_payoff = -4.2"},
    {"payoff without a winner", "finish = X'00020000000000000000000000', win_payoff = 5.2"},
    {"payoff as text", "finish = X'01000000000000000000000000', win_payoff = 'lots'"},
    {"scratched row 0", "scratched = X'00'"},
    {"scratched row past the form", "scratched = X'0E'"},
    {"edited mark of 2", "edited_after_result = 2"},
    {"edited mark as text", "edited_after_result = 'yes'"},
    {"odds the rule refuses", "odds_3 = '5:2'"},
    {"odds past the highest", "odds_13 = '1000-1'"},
    {"odds as bytes", "odds_1 = X'352D32'"},
    {"entry mark too long", "entry_2 = '1234'"},
    {"entry mark in lower case", "entry_2 = '1a'"},
    {"entry mark as bytes", "entry_2 = X'31'"},
};

// Saves a sound race through the store first and then spoils its row by plain SQL, since the store
// itself would refuse such values. The folder is declared before path, which is built from it.
class DamagedRowTest : public ::testing::TestWithParam<DamagedRow> {
 protected:
  void SetUp() override {
    SavedRace race = testing::FullRace();
    // The store is a temporary and is closed at the end of this statement, before RunSql opens the
    // file on its own connection.
    testing::OpenStore(path)->Insert(race);
    id = race.id;
    // No WHERE is needed, as the table holds just this race. The save has already filled in what
    // the listing shows, so the test also proves that the listing does not go on showing it after
    // the change.
    testing::RunSql(path, std::string("UPDATE races SET ") + GetParam().assignment);
  }
  testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
  RaceId id = 0;
};

// Damage is met in two ways. Loading the race, or going through all races in full, throws; the two
// listings still give a line for it, marked as damaged and carrying its ID, so that a user can see
// which race is affected.
TEST_P(DamagedRowTest, IsReportedNotLoaded) {
  auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
  // EXPECT_THROW would check only the type; the message is caught here to see that it names the
  // race.
  try {
    store->Load(id);
    // Reached only if Load did not throw. ADD_FAILURE records the failure and lets the test go on
    // to the checks below.
    ADD_FAILURE() << "loaded";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("race " + std::to_string(id) + " is damaged"),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(store->ForEachRace([](const SavedRace&) {}), StoreError);

  std::vector<RaceSummary> listed;
  store->ForEachSummary(0, [&](const RaceSummary& s) { listed.push_back(s); });
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].damaged);
  EXPECT_EQ(listed[0].id, id);
  // The track is left empty whatever the fault, even if only the odds are bad. A spoiled text,
  // such as a track holding an escape sequence, therefore does not reach the caller through the
  // listing.
  EXPECT_EQ(listed[0].track, "");
  EXPECT_EQ(listed[0].lastSaved, "");

  std::vector<RaceSummary> named;
  store->ForEachNamedSummary([&](const RaceSummary& s) { named.push_back(s); });
  ASSERT_EQ(named.size(), 1u);
  EXPECT_TRUE(named[0].damaged);
  EXPECT_EQ(named[0].id, id);
  // The names are withheld as a whole, not only the spoiled one: a case that damages just the
  // finish gets an empty list too.
  EXPECT_TRUE(named[0].horseNames.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedRowTest, ::testing::ValuesIn(kDamagedRows),
                         [](const auto& info) {
                           // Follows the same rule as CaseName, which cannot be used here because
                           // it takes a ValueCase.
                           std::string name = info.param.what;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace korvant::store
