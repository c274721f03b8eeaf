// The game factory once every library has registered its classes: each game type makes the
// class of its name, and is a room game exactly when its class is no mini-game.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/engine/resource_fixture.h"
#include "core/globals.h"
#include "game/base_game.h"
#include "hidden_object/controller/game_factory.h"
#include "minigames/framework/minigame_classes.h"

namespace {

// The demangler allocates the readable name and leaves the caller to free it, so it is copied into
// a string first. On failure the status is not 0 and the mangled name serves instead, so a
// comparison fails with a name to show.
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return text;
}

// The engine takes the log lines of the games' constructors.
class GameFactoryTable : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        g_hge = hge_;
    }
    void TearDown() override {
        // Cleared before the base tear-down, so that the global does not outlast the fixture it
        // borrowed the engine from.
        g_hge = nullptr;
        ResourceTest::TearDown();
    }
};

}  // namespace

TEST_F(GameFactoryTable, EveryGameTypeMakesItsClass) {
    struct Row {
        int type;
        const char* made;
    };
    // The numbers are game types, running from 0 to 73 with no row for 1. Each is written out and
    // not taken from the position in the list, so the gap shifts nothing.
    const Row rows[] = {
        {0, "CFindObject"},         {2, "CFindSilhouette"},        {3, "CCoincidenceObjects"},
        {4, "CFindDistinction"},    {5, "CPuzzleGame"},            {6, "CFindObjectLantern"},
        {7, "CFindPairObject"},     {8, "CLupaFinding"},           {9, "CGlassFinding"},
        {10, "CTag"},               {11, "CFindWords"},            {12, "CReadWords"},
        {13, "CClassicPuzzle"},     {14, "CMatch3"},               {15, "CFindPairMiniGame"},
        {16, "CMemoryGame"},        {17, "COpenSafeGame"},         {18, "CObjectActionGame"},
        {19, "CStrangePuzzleGame"}, {20, "CCollectRightGame"},     {21, "CPressButtonsGame"},
        {22, "CAddsCorrect"},       {23, "CMagicCircles"},         {24, "CSwapCounters"},
        {25, "CAllToInventoryGame"}, {26, "COpenDoorGame"},        {27, "COpenLockGame"},
        {28, "CHeightControlGame"}, {29, "CNotePadGame"},          {30, "CSuperMagicCircles"},
        {31, "CEnergyChain"},       {32, "CStoneLines"},           {33, "CLocker"},
        {34, "CMaze"},              {35, "CDoorGarden"},           {36, "CClock"},
        {37, "CTable"},             {38, "CBasRelief"},            {39, "CLockGate"},
        {40, "CBarnGate"},          {41, "CGears"},                {42, "CDoorAdel"},
        {43, "CRevertXO"},          {44, "CPaletteFlower"},        {45, "CKeys"},
        {46, "CFlower"},            {47, "CSphere"},               {48, "CSerialXO"},
        {49, "CTrianglesGame"},     {50, "CImPrintsGame"},         {51, "CMixWellGame"},
        {52, "CTatooGame"},         {53, "CChangeDisplayGame"},    {54, "CMedicalPuzzleGame"},
        {55, "CCirclePuzzleGame"},  {56, "CPulseGame"},            {57, "CStrangePuzzleGameTryEdit"},
        {58, "CTerminalGame"},      {59, "CBeerMixGame"},          {60, "CShiftItems"},
        {61, "CKeyGame"},           {62, "CStrangePuzzleStaticPosGame"}, {63, "CGameBox"},
        {64, "CWheelGame"},         {65, "CLockCodeGame"},         {66, "CLampLockGame"},
        {67, "CSensorsGame"},       {68, "CSquaersGame"},          {69, "CMirrorGame"},
        {70, "CGetDirectionsGame"}, {71, "CScalesGame"},           {72, "CColorBallsGame"},
        {73, "CJapanseCrosswordGame"},
    };
    // Has to come before the first CreateGame, since the factory can make just the classes
    // registered with it.
    RegisterMiniGameClasses();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_STREQ(GameClassName(row.type), row.made);
        const std::unique_ptr<CBaseGame> game(CreateGame(row.type));
        if (game == nullptr) {
            // Reports the row and goes on with the rest; the null pointer must not reach the
            // dereferences below.
            ADD_FAILURE() << row.made << " is not made";
            continue;
        }
        // typeid on the object, not on the pointer, gives the class that was really made and not
        // CBaseGame. GameClassName answers from the number, so this catches a name that is paired
        // with the wrong class.
        EXPECT_EQ(Demangled(typeid(*game)), row.made);
        // The location reads a room game's file ahead as a scene, and never a mini-game's.
        EXPECT_EQ(IsRoomGameType(row.type), !game->IsMiniGame());
    }
}
