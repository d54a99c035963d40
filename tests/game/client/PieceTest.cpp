/*
 * Checks a board piece by driving it directly, with no client around it: hand-built spots go to
 * StartMove, Update is called with chosen times, and position, rotation, model and the client
 * event queue are read back. A move takes the piece off its first spot, carries it through the air
 * and, on arrival, writes it into the target spot and posts a done-move event that MatchesDoneMove
 * later recognises. The type registries and the event queue are shared by the whole process, so
 * the fixture empties them before and after a test. The rules engine matters on arrival, where it
 * decides which type the piece shows.
 */
#include "client/Piece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "Graphics/IMaterial.h"
#include "client/BoardSpot.h"
#include "core/CError.h"
#include "rules/CheckersEngine.h"
#include "support/ModelFixtures.h"

namespace {

using clienttest::FakePieceHost;
using clienttest::IntFields;
using clienttest::ProbeObject;
using clienttest::TakeEvents;

// The spot's piece pointer is left at its default; a test that needs the piece standing there sets
// it itself.
BoardSpot Square(uint16_t row, uint16_t column, const Vector3& position) {
  BoardSpot spot;
  spot.position = position;
  spot.halfSize = 0.5f;
  spot.row = row;
  spot.column = column;
  return spot;
}

// Row and column both hold kReserve, which marks a spot off the board: a piece arriving here goes
// back to its base type instead of asking the engine.
BoardSpot Reserve(const Vector3& position) {
  BoardSpot spot = Square(BoardSpot::kReserve, BoardSpot::kReserve, position);
  spot.halfSize = 0.0f;
  return spot;
}

// GetPosition fills the local and returns a pointer to it; returning by value copies the vector
// before the local is gone.
Vector3 PositionOf(CGameObject& object) {
  Vector3 p;
  return *object.GetPosition(&p);
}

// Angles are in radians, and x is the pitch that a captured piece's tumbling changes.
Vector3 RotationOf(CGameObject& object) {
  Vector3 r;
  return *object.GetRotation(&r);
}

class PieceTest : public ModelTest {
 protected:
  // Registry and queue may still hold entries from an earlier test in the same process, so they
  // are emptied first. The texture is written here because the models from PieceModel name it as
  // their own.
  PieceTest() {
    CPiece::ClearRegistry();
    CClientEventQueue::GetInstance()->Clear();
    host.engine = &engine;
    engine.ClearBoard();
    Texture("base.bmp", 0xFF808080);
  }
  ~PieceTest() override {
    CPiece::ClearRegistry();
    CClientEventQueue::GetInstance()->Clear();
  }
  // A one-triangle model in Models/ with a material of its own, registered for type.
  void PieceModel(int32_t type, const std::string& name) {
    Write("Models/" + name, fixture::Text(fixture::OneTriangle("base.bmp"), "X3DMESH"));
    CPiece::RegisterPieceType(type, name.c_str());
  }
  // The tests compare this pointer with GetModel(): a file loads to one shared mesh, so equal
  // pointers mean that the piece shows that file.
  IMesh* Cached(const std::string& name) {
    IMesh* mesh = nullptr;
    CMeshManager::GetInstance()->LoadMesh(("Models\\" + name).c_str(), &mesh, true);
    if (mesh) mesh->Release();  // the cache keeps it
    return mesh;
  }
  // A missing texture gives 0, which matches neither the 2 nor the 4 the tests expect, so it fails
  // the comparison without a crash.
  static uint32_t WidthOf(ITexture* texture) {
    uint32_t width = 0, height = 0;
    if (texture) texture->GetSize(&width, &height);
    return width;
  }
  // Null for a piece without a model, hence the null checks before a test uses the material.
  static IMaterial* MaterialOf(CPiece& piece) {
    IMaterial* material = nullptr;
    if (piece.GetModel()) piece.GetModel()->GetMaterial(0, &material);
    return material;
  }

  CCheckersEngine engine;
  // Hands pieces the engine above, the specular settings per side and the shadow marker. The
  // marker stays null unless a test sets one.
  FakePieceHost host;
};

TEST_F(PieceTest, RegistriesKeepTheLastNameOfATypeAndAreClearedTogether) {
  CPiece::RegisterPieceType(0, "man.x3d");
  CPiece::RegisterPieceType(0, "other.x3d");
  CPiece::RegisterPieceTexture(3, "gold.bmp");
  EXPECT_EQ(CPiece::PieceModels, (std::map<int32_t, std::string>{{0, "other.x3d"}}));
  EXPECT_EQ(CPiece::PieceTextures, (std::map<int32_t, std::string>{{3, "gold.bmp"}}));
  CPiece::ClearRegistry();
  EXPECT_TRUE(CPiece::PieceModels.empty());
  EXPECT_TRUE(CPiece::PieceTextures.empty());
}

// Init returns whether the type had a model. Without one it still takes the base type, and it
// leaves empty names in both registries, so a later lookup of that type finds an entry.
TEST_F(PieceTest, InitShowsTheTypesModelAndEntersUnregisteredTypesEmpty) {
  PieceModel(0, "man.x3d");
  CPiece man(0), dark(1);
  EXPECT_TRUE(man.Init(0, &host));
  EXPECT_EQ(man.GetModel(), Cached("man.x3d"));
  EXPECT_EQ(man.GetBaseType(), 0);
  EXPECT_EQ(man.GetShownType(), 0);

  EXPECT_FALSE(dark.Init(2, &host));
  EXPECT_EQ(dark.GetModel(), nullptr);
  EXPECT_EQ(dark.GetBaseType(), 2);
  EXPECT_EQ(CPiece::PieceModels.at(2), "");
  EXPECT_EQ(CPiece::PieceTextures.at(2), "");
}

TEST_F(PieceTest, ActingTypeSwitchesTheModelAndNamesAMissingOne) {
  PieceModel(0, "man.x3d");
  PieceModel(1, "king.x3d");
  CPiece piece(0);
  piece.Init(0, &host);
  piece.SetActingPieceType(1);
  EXPECT_EQ(piece.GetShownType(), 1);
  EXPECT_EQ(piece.GetModel(), Cached("king.x3d"));
  EXPECT_EQ(piece.GetBaseType(), 0);

  // The error is thrown as a pointer, so the handler must delete it. The shown type changes before
  // the model is looked up and therefore stays 3 after the throw.
  try {
    piece.SetActingPieceType(3);
    ADD_FAILURE() << "no error for a type without a model";
  } catch (CError* error) {
    EXPECT_NE(error->Text().find("Attempting to set acting piece type to 3.  There is no model specified for 3.\n"),
              std::string::npos)
        << error->Text();
    delete error;
  }
  EXPECT_EQ(piece.GetShownType(), 3);  // already changed when it threw

  // The type already shown loads nothing, even without a model.
  CPiece bare(1);
  // Init has already made 2 the shown type, so asking for 2 again returns before the lookup that
  // would throw.
  bare.Init(2, &host);
  EXPECT_NO_THROW(bare.SetActingPieceType(2));
}

// Pieces of one type share a mesh and so its material: a texture set through one piece shows on
// the others. Type 0 has a registered texture; type 2 has none and serves as the control.
TEST_F(PieceTest, TheTypesTextureGoesOnTheSharedMaterialLitSmooth) {
  PieceModel(0, "man.x3d");
  PieceModel(2, "dark.x3d");
  // 4 x 4, told apart from the models' own 2 x 2 texture by its size.
  WriteBmp(m_renderer.Path("Textures/light.bmp"), 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
  CPiece::RegisterPieceTexture(0, "light.bmp");
  CPiece a(0), b(1), dark(2);
  a.Init(0, &host);
  dark.Init(2, &host);
  IMaterial* material = MaterialOf(a);
  IMaterial* untextured = MaterialOf(dark);
  ASSERT_NE(material, nullptr);
  ASSERT_NE(untextured, nullptr);
  // Kept to prove later that the control still has the very same texture object, not just one of
  // equal size.
  ITexture* base = untextured->GetTexture(0);
  EXPECT_EQ(WidthOf(material->GetTexture(0)), 4u);  // the model's own texture was replaced
  EXPECT_EQ(WidthOf(base), 2u);

  // Both materials unlit again: a registered texture lights its material, an unregistered one
  // leaves it alone.
  for (IMaterial* m : {material, untextured}) {
    // The state is copied, changed and set back as a whole. Mode 1 differs from the expected 3, so
    // the check below can tell whether b.Init really set the lighting.
    RenderState state = *m->GetRenderState();
    state.SetLightingMode(1);
    m->SetRenderState(state);
  }
  D3D8ClearJournal();
  b.Init(0, &host);
  // Init left an empty texture name for type 2, so this call must change neither the texture nor
  // the lighting mode.
  dark.ApplyTypeTexture();
  EXPECT_EQ(MaterialOf(b), material);  // one model per file, one material
  EXPECT_EQ(WidthOf(material->GetTexture(0)), 4u);
  EXPECT_EQ(material->GetRenderState()->GetLightingMode(), 3u);
  EXPECT_EQ(untextured->GetTexture(0), base);
  EXPECT_EQ(untextured->GetRenderState()->GetLightingMode(), 1u);
}

// Types 0 and 1 take the colours of side 0, and type 2 those of side 1. The two sides use separate
// model files because a shared material could hold one specular setting at a time.
TEST_F(PieceTest, EachSideGetsItsSpecularColourAndPowerAlsoOnceCrowned) {
  PieceModel(0, "man.x3d");
  PieceModel(2, "dark.x3d");
  host.specular[0] = PieceSpecular{0xFF112233, 8.0f};
  host.specular[1] = PieceSpecular{0xFF445566, 0.0f};
  CPiece light(0), dark(1);
  light.Init(0, &host);
  dark.Init(2, &host);
  MaterialColors colours;
  ASSERT_TRUE(MaterialOf(light)->GetColors(&colours));
  EXPECT_EQ(colours.specular, Color(0xFF112233));
  EXPECT_EQ(colours.power, 8.0f);
  ASSERT_TRUE(MaterialOf(dark)->GetColors(&colours));
  EXPECT_EQ(colours.specular, Color(0xFF445566));
  // A power of 0 is passed on as it is, not replaced by a default.
  EXPECT_EQ(colours.power, 0.0f);
  // Crowned, a man shines on as its side's men do.
  PieceModel(1, "king.x3d");
  // The king's file brings a material of its own, so the specular values have to be applied again
  // when the model changes. The king must be registered first, or this call throws.
  light.SetActingPieceType(1);
  ASSERT_TRUE(MaterialOf(light)->GetColors(&colours));
  EXPECT_EQ(colours.specular, Color(0xFF112233));
  EXPECT_EQ(colours.power, 8.0f);
}

TEST_F(PieceTest, AMovesDurationFollowsItsKindAndLength) {
  struct Case {
    int32_t kind;
    Vector3 to;
    float duration;
  };
  // A step takes 0.5 s plus 0.1 s per unit, a capture 0.2 s per unit with no fixed part. The
  // distance is the straight length: (0, 3, 4) is 5 units, so 0.5 + 0.5 = 1.0 s. A capture over no
  // distance therefore lasts 0 s.
  const Case cases[] = {
      {CPiece::kStep, {2, 0, 0}, 0.7f},     {CPiece::kStep, {6, 0, 0}, 1.1f},
      {CPiece::kStep, {0, 3, 4}, 1.0f},     {CPiece::kStep, {0, 0, 0}, 0.5f},
      {CPiece::kCaptured, {10, 0, 0}, 2.0f}, {CPiece::kCaptured, {0, 0, -1}, 0.2f},
      {CPiece::kCaptured, {0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " to " << c.to.x << "," << c.to.y << "," << c.to.z);
    // No Init here: a move needs neither a host nor a model to be timed.
    CPiece piece(0);
    BoardSpot from = Square(2, 3, Vector3()), to = Square(3, 4, c.to);
    from.piece = &piece;
    ASSERT_TRUE(piece.StartMove(&from, &to, c.kind));
    EXPECT_NEAR(piece.GetDuration(), c.duration, 1e-6f);
    EXPECT_TRUE(piece.IsMoving());
    EXPECT_EQ(from.piece, nullptr);  // it has left
    EXPECT_EQ(to.piece, nullptr);    // until it arrives
  }
  CPiece piece(0);
  BoardSpot spot;
  // Without a target the move is refused and the piece stays at rest.
  EXPECT_FALSE(piece.StartMove(&spot, nullptr, CPiece::kStep));
  EXPECT_FALSE(piece.IsMoving());
}

TEST_F(PieceTest, TheMoveArcsUpAndACapturedPieceTumbles) {
  struct Case {
    int32_t kind;
    float distance, time;
    Vector3 position;
    float pitch;
  };
  // Along the ground the piece moves evenly; its height follows lift * (1 - (1 - t / ramp)^2)
  // while rising and mirrors that while falling. A step of 2 units at 0.10 s gives x = 2 * 0.1 /
  // 0.7 = 0.2857 and y = 1.5 * (1 - 0.7143^2) = 0.7347. A step's ramp is half its duration but at
  // most 0.5 s, which is why the 6-unit step has a level stretch.
  const Case cases[] = {
      // 2.0 units: 0.7 s with ramps of 0.35 s, the full lift of 1.5 only at 0.35 s.
      {CPiece::kStep, 2, 0.10f, {0.285714f, 0.734694f, 0}, 0},
      {CPiece::kStep, 2, 0.35f, {1.0f, 1.5f, 0}, 0},
      {CPiece::kStep, 2, 0.60f, {1.714286f, 0.734694f, 0}, 0},
      // 6.0 units: 1.1 s, ramps of 0.5 s, the full lift held between them.
      {CPiece::kStep, 6, 0.25f, {1.363636f, 1.125f, 0}, 0},
      {CPiece::kStep, 6, 0.55f, {3.0f, 1.5f, 0}, 0},
      // A capture 10 units away: 2.0 s, ramps of 1.0 s, a lift of 2.5 and 12 half-turns.
      {CPiece::kCaptured, 10, 0.5f, {2.5f, 1.875f, 0}, 3 * Pi},
      {CPiece::kCaptured, 10, 1.0f, {5.0f, 2.5f, 0}, 6 * Pi},
      {CPiece::kCaptured, 10, 1.5f, {7.5f, 1.875f, 0}, 9 * Pi},
      // One unit away: 0.2 s and no turn at all.
      {CPiece::kCaptured, 1, 0.1f, {0.5f, 2.5f, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.distance << " units, at " << c.time << " s");
    CPiece piece(0);
    // The reserve spot serves for steps too, since the path depends on the kind and the distance,
    // not on the sort of spot. The sample times all lie before the end, so the arrival does not
    // disturb the values.
    BoardSpot from = Square(2, 3, Vector3()), to = Reserve(Vector3(c.distance, 0, 0));
    piece.StartMove(&from, &to, c.kind);
    piece.Update(c.time);
    const Vector3 p = PositionOf(piece);
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_NEAR(p.z, c.position.z, 1e-4f);
    EXPECT_NEAR(RotationOf(piece).x, c.pitch, 1e-4f);
    EXPECT_TRUE(piece.IsMoving());
  }

  // Moves of another kind take their time but are not animated.
  CPiece piece(0);
  const Vector3 start(9, 9, 9);
  // A start away from both spots shows that Update leaves the position alone: any animation would
  // pull x towards the range 0 to 1.
  piece.SetPosition(&start);
  BoardSpot from = Square(2, 3, Vector3()), to = Square(3, 4, Vector3(1, 0, 0));
  piece.StartMove(&from, &to, 2);
  piece.Update(0.1f);
  EXPECT_EQ(PositionOf(piece).x, 9.0f);
}

TEST_F(PieceTest, AtTheEndThePieceStandsOnItsSpotUprightAndPostsOneDoneMove) {
  CPiece piece(17);
  // (6, 0, 8) is 10 units away, so the capture lasts 2.0 s.
  BoardSpot from = Square(2, 3, Vector3()), to = Reserve(Vector3(6, 0, 8));
  from.piece = &piece;
  piece.StartMove(&from, &to, CPiece::kCaptured);
  // Three updates make 1.5 s, short of the end. The pitch has grown to 9 * Pi by then and is not
  // wrapped, so it differs clearly from 0.
  for (int i = 0; i < 3; ++i) piece.Update(0.5f);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_NE(RotationOf(piece).x, 0.0f);

  piece.Update(0.5f);  // elapsed reaches the 2.0 s
  EXPECT_FALSE(piece.IsMoving());
  // Compared exactly: the arrival places the piece on the spot and clears the rotation instead of
  // keeping the last interpolated values.
  const Vector3 p = PositionOf(piece);
  EXPECT_EQ(p.x, 6.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 8.0f);
  const Vector3 r = RotationOf(piece);
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 0.0f);
  EXPECT_EQ(r.z, 0.0f);
  EXPECT_EQ(to.piece, &piece);
  EXPECT_EQ(from.piece, nullptr);

  piece.Update(0.5f);  // nothing more
  auto events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->type, uint32_t(EC_DONEMOVE));
  EXPECT_EQ(IntFields(*events[0]), (std::vector<int32_t>{17, 1}));  // pool index, move number
  EXPECT_TRUE(piece.MatchesDoneMove(events[0].get()));
}

// The engine is ahead of the picture: it already holds the king while the man is still in the air,
// and the piece takes over that type on landing. All four types need models, because switching to
// one without a model throws.
TEST_F(PieceTest, OnArrivalThePieceShowsWhatTheEngineHoldsThereOrItsBaseTypeInTheReserve) {
  PieceModel(0, "man.x3d");
  PieceModel(1, "king.x3d");
  PieceModel(2, "dark.x3d");
  PieceModel(3, "darkking.x3d");
  struct Case {
    const char* name;
    int32_t base, shown;
    int engineCode;  // what the engine holds on square (3, 4); -1 nothing
    bool toReserve;
    int32_t arrives;
    const char* model;
  };
  const Case cases[] = {
      {"a man stays a man", 0, 0, 0, false, 0, "man.x3d"},
      {"a man reaching the far row is crowned", 0, 0, 1, false, 1, "king.x3d"},
      {"a captured king goes back as a man", 2, 3, -1, true, 2, "dark.x3d"},
      {"an empty square changes nothing", 2, 3, -1, false, 3, "darkking.x3d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.ClearBoard();
    // Squares are numbered row * 8 + column, so (3, 4) is 28, the square the target spot names.
    // With -1 the board stays empty.
    if (c.engineCode >= 0) engine.SetSquare(3 * 8 + 4, int8_t(c.engineCode));
    CPiece piece(0);
    piece.Init(c.base, &host);
    piece.SetActingPieceType(c.shown);
    BoardSpot from = Square(2, 3, Vector3()), square = Square(3, 4, Vector3(1, 0, 1));
    BoardSpot reserve = Reserve(Vector3(9, 0, 0));
    piece.StartMove(&from, c.toReserve ? &reserve : &square, c.toReserve ? CPiece::kCaptured : CPiece::kStep);
    // Longer than each of these moves, the longest being the 9-unit capture at 1.8 s, so one
    // update brings the arrival.
    piece.Update(5.0f);
    EXPECT_EQ(piece.GetShownType(), c.arrives);
    EXPECT_EQ(piece.GetBaseType(), c.base);
    EXPECT_EQ(piece.GetModel(), Cached(c.model));
  }
}

TEST_F(PieceTest, StopMoveLeavesThePieceWhereItIsWithoutAnEvent) {
  CPiece piece(3);
  BoardSpot from = Square(2, 3, Vector3()), to = Square(3, 4, Vector3(2, 0, 0));
  piece.StartMove(&from, &to, CPiece::kStep);
  // Half of the 0.7 s, the top of the arc: x = 1 and y = 1.5, where the piece must still hang
  // after the long update below.
  piece.Update(0.35f);
  piece.StopMove();
  EXPECT_FALSE(piece.IsMoving());
  piece.Update(5.0f);
  const Vector3 p = PositionOf(piece);
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 1.5f, 1e-5f);
  EXPECT_EQ(to.piece, nullptr);
  EXPECT_TRUE(TakeEvents().empty());
}

// Set down on a spot at any moment of a move, the piece stands there upright and at rest: the move
// is over without its arrival, and later updates neither move nor turn it.
TEST_F(PieceTest, StandOnSetsThePieceDownUprightAtRestWhateverItWasDoing) {
  struct Case {
    const char* name;
    int32_t kind;
    float time;  // seconds into the move; -1 not moving at all
  };
  const Case cases[] = {
      {"standing", CPiece::kStep, -1},
      {"a step, in the air", CPiece::kStep, 0.35f},
      {"a capture, tumbling", CPiece::kCaptured, 0.7f},
      {"a capture, about to land", CPiece::kCaptured, 1.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPiece piece(4);
    BoardSpot from = Square(2, 3, Vector3()), to = Reserve(Vector3(10, 0, 0));
    // A height other than 0 shows that the piece takes the spot's own y and is not simply put on
    // the ground.
    BoardSpot spot = Square(5, 6, Vector3(3, 0.25f, -2));
    if (c.time >= 0) {
      piece.StartMove(&from, &to, c.kind);
      piece.Update(c.time);
    }
    piece.StandOn(&spot);
    // The first pass checks the state right after StandOn, the second the state after 5 s, longer
    // than the 2.0 s a capture over 10 units would have taken.
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(piece.IsMoving());
      EXPECT_EQ(&piece, spot.piece);
      EXPECT_EQ(nullptr, to.piece);
      const Vector3 p = PositionOf(piece), r = RotationOf(piece);
      EXPECT_EQ(3.0f, p.x);
      EXPECT_EQ(0.25f, p.y);
      EXPECT_EQ(-2.0f, p.z);
      EXPECT_EQ(0.0f, r.x);
      EXPECT_EQ(0.0f, r.y);
      EXPECT_EQ(0.0f, r.z);
      piece.Update(5.0f);  // the stopped move never ends
    }
    EXPECT_TRUE(TakeEvents().empty());
  }
}

// A done-move event carries the piece's pool index and its move number, and both must match. The
// number rises with each StartMove, which lets a piece turn down an event left over from an
// earlier move.
TEST_F(PieceTest, ADoneMoveMatchesOnlyTheLatestMoveOfItsOwnPiece) {
  CPiece piece(5), other(6);
  BoardSpot a = Square(2, 3, Vector3()), b = Square(3, 4, Vector3(1, 0, 1));
  piece.StartMove(&a, &b, CPiece::kStep);
  piece.Update(5.0f);
  // The vector owns the message that done points to, so it must live until the last check on done.
  auto first = TakeEvents();
  ASSERT_EQ(first.size(), 1u);
  CMessage* done = first[0].get();
  EXPECT_TRUE(piece.MatchesDoneMove(done));
  EXPECT_TRUE(piece.MatchesDoneMove(done));  // reading it twice gives the same answer
  EXPECT_FALSE(other.MatchesDoneMove(done));

  // The board is rebuilt (the move stopped) and the piece moves again: the old event is stale.
  piece.StartMove(&b, &a, CPiece::kStep);
  EXPECT_FALSE(piece.MatchesDoneMove(done));
  piece.StopMove();
  EXPECT_FALSE(piece.MatchesDoneMove(done));
  // The stopped move used up number 2, although it posted nothing, so this one is 3.
  piece.StartMove(&a, &b, CPiece::kStep);
  piece.Update(5.0f);
  auto third = TakeEvents();
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(IntFields(*third[0]), (std::vector<int32_t>{5, 3}));
  EXPECT_TRUE(piece.MatchesDoneMove(third[0].get()));
  EXPECT_FALSE(piece.MatchesDoneMove(done));

  // An event of another type is turned down, and so is a null pointer.
  CMessage notDone;
  notDone.SetType(EC_MOVE);
  EXPECT_FALSE(piece.MatchesDoneMove(&notDone));
  EXPECT_FALSE(piece.MatchesDoneMove(nullptr));
}

TEST_F(PieceTest, AMovingPieceDrawsTheShadowOnTheStraightLineBelowItsArc) {
  // Has no model; it just records where it was drawn, one entry per draw.
  ProbeObject shadow;
  host.shadow = &shadow;
  CPiece piece(0);
  // No model is registered for type 0, so Init fails, yet it gives the piece its host. The shadow
  // is drawn even though the piece itself has nothing to show.
  piece.Init(0, &host);
  piece.Render();
  EXPECT_TRUE(shadow.renders.empty());  // standing: no shadow

  BoardSpot from = Square(2, 3, Vector3()), to = Square(3, 4, Vector3(2, 0, 0));
  piece.StartMove(&from, &to, CPiece::kStep);
  piece.Render();  // before the first update
  piece.Update(0.35f);
  piece.Render();
  // One draw at the start of the path and one halfway, where the piece is 1.5 up while its shadow
  // stays at y = 0 under it.
  ASSERT_EQ(shadow.renders.size(), 2u);
  EXPECT_EQ(shadow.renders[0].x, 0.0f);
  EXPECT_NEAR(shadow.renders[1].x, 1.0f, 1e-5f);
  EXPECT_EQ(shadow.renders[1].y, 0.0f);
  EXPECT_NEAR(PositionOf(piece).y, 1.5f, 1e-5f);

  // The piece is still moving, so the unchanged count shows that the marker is asked for at each
  // draw and that a host without one is accepted.
  host.shadow = nullptr;
  piece.Render();
  EXPECT_EQ(shadow.renders.size(), 2u);
}

}  // namespace
