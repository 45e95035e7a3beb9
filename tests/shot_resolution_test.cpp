/*
 * Plays shots against a started battle and checks how they are judged, drawn and recorded. A shot
 * is put in braw and bcol at index bcount, cn_nem accepts or refuses it through err, and c_ss then
 * resolves it.
 */
#include "player/shot_resolution.h"

#include <vector>

#include "console/board.h"
#include "game_fixture.h"

namespace torlesk {
namespace {

using ShotResolution = GameTest;

// Accepts and resolves the shots one turn at a time, as the driver does.
void shoot(const std::vector<std::string>& shots) {
  for (const std::string& shot : shots) {
    state.braw[state.bcount] = shot[0];
    state.bcol[state.bcount] = shot[1];
    cn_nem();
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_EQ(state.err, 0) << shot;
    c_ss();
    state.bcl[state.bcount] = 0;
    // Advanced last, so that the check and the resolution work on the same turn.
    ++state.bcount;
  }
}

struct ShotCase {
  std::vector<std::string> earlier;
  const char* shot;
  int err;
};

TEST_F(ShotResolution, ChecksEachShot) {
  const std::vector<ShotCase> cases = {
      {{}, "C7", 0}, {{}, "c7", 0},           {{"C7"}, "c7", 2},       {{"c7"}, "C7", 2},
      {{}, "J1", 1}, {{}, "A0", 1},           {{}, "7C", 1},           {{}, "ZZ", 1},
      {{}, "ES", 1}, {{"A1", "B2"}, "A1", 2}, {{"A1", "B2"}, "J1", 1}, {{"A1", "B2"}, "B3", 0},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.shot);
    new_game();
    start_battle(kSamplePlayerFleet, kSampleComputerFleet);
    shoot(c.earlier);
    state.braw[state.bcount] = c.shot[0];
    state.bcol[state.bcount] = c.shot[1];
    cn_nem();
    EXPECT_EQ(state.err, c.err);
    EXPECT_EQ(state.bcl[state.bcount], c.err == 0 ? 1 : 0);
  }
}

TEST_F(ShotResolution, DrawsEveryShotAndSinksTheShipsHit) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  campo();
  shoot({"c7", "A1", "E5"});
  EXPECT_EQ(shown_row(6), "C ║ ║ ║ ║ ║ ║ ║X║ ║ ║");
  EXPECT_EQ(shown_row(2), "A ║O║ ║ ║ ║ ║ ║ ║ ║ ║");
  EXPECT_EQ(screen.cursor().X, 0);
  EXPECT_EQ(screen.cursor().Y, 20);
  // By turn: 2 for a hit, 1 for water, and 0 for the fourth turn, not yet played.
  EXPECT_EQ(std::vector<int>(state.ok, state.ok + 4), (std::vector<int>{2, 1, 2, 0}));
  EXPECT_EQ(state.rawpc[0], 0);
  EXPECT_EQ(state.colpc[0], 0);
  EXPECT_EQ(state.rawpc[2], 0);
  EXPECT_NE(state.rawpc[1], 0);

  // After the wipe only two shots are fired, yet the board must show all five marks, so the
  // earlier ones have to be drawn again.
  screen.clear_screen();
  campo();
  shoot({"b6", "I9"});
  EXPECT_EQ(std::vector<int>(state.ok, state.ok + 5), (std::vector<int>{2, 1, 2, 2, 1}));
  EXPECT_EQ(shown_rows(0, 19), R"(   1 2 3 4 5 6 7 8 9
  ╔═╦═╦═╦═╦═╦═╦═╦═╦═╗ Legenda:
A ║O║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ + = Le tue navi
B ║ ║ ║ ║ ║ ║X║ ║ ║ ║ X = Colpito!
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ O = Acqua
C ║ ║ ║ ║ ║ ║ ║X║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
D ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
E ║ ║ ║ ║ ║X║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
F ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
G ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
H ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
I ║ ║ ║ ║ ║ ║ ║ ║ ║O║
  ╚═╩═╩═╩═╩═╩═╩═╩═╩═╝
)");
  // C7, E5 and B6 sunk, the others afloat with twice their row and column.
  EXPECT_EQ(std::vector<int>(state.rawpc, state.rawpc + 10),
            (std::vector<int>{0, 8, 0, 12, 14, 16, 18, 0, 2, 8}));
  // Ship 1, for example, holds 8 and 4, which is row D, the fourth, and column 2.
  EXPECT_EQ(std::vector<int>(state.colpc, state.colpc + 10),
            (std::vector<int>{0, 4, 0, 2, 18, 6, 16, 0, 8, 16}));
}

}  // namespace
}  // namespace torlesk
