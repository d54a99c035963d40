// "Chart": pie and bar geometry against vertices worked out by hand, the labels, the rebuild
// after changes, and values, counts and sizes the chart must survive.
#include <gtest/gtest.h>

#include <d3d8_recording.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/IVertexBuffer.h"
#include "RecordingFont.h"
#include "V9GUI/GUIChart.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::GUITestHost;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Matches the layout of the chart's vertex buffers, three floats and then a packed 32-bit colour.
// Read casts the locked memory straight to this type, so the order and size of the fields must
// stay as the buffer has them.
struct Vertex {
  float x, y, z;
  uint32_t colour;
};

std::ostream& operator<<(std::ostream& out, const Vertex& v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << " 0x" << std::hex << v.colour << std::dec << ")";
}

// Copies the vertices out between Lock and Unlock, so a test can keep the result after the next
// build replaces the buffer.
std::vector<Vertex> Read(IVertexBuffer* buffer) {
  const Vertex* v = static_cast<const Vertex*>(buffer->Lock());
  std::vector<Vertex> out(v, v + buffer->GetCount());
  buffer->Unlock();
  return out;
}

std::vector<uint16_t> Read(IIndexBuffer* buffer) {
  const uint16_t* i = buffer->Lock();
  std::vector<uint16_t> out(i, i + buffer->GetCount());
  buffer->Unlock();
  return out;
}

// ASSERT_EQ leaves this helper alone, not the calling test, and it keeps the loop from reading
// past the end of a shorter actual list. Positions may differ by 1e-3, colours must match exactly.
void ExpectVertices(const std::vector<Vertex>& actual, const std::vector<Vertex>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "vertex " << i << ": " << actual[i] << " for " << expected[i]);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3);
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-3);
    EXPECT_EQ(actual[i].colour, expected[i].colour);
  }
}

// Chart 1 at (100, 100) - (300, 200) in pixels of an 800 x 600 screen, with a font of 10-pixel
// lines and 8-pixel glyphs: a pie of radius 0.95 x 50 = 47.5 around (200, 150).
class ChartTest : public testing::Test {
 protected:
  static constexpr float kRadius = 47.5f;

  void SetUp() override {
    host.WriteTexture("back.png", 8, 8, 0xFF202020);
    host.Start("SetCoordTrans(800, 600)");
    // The raw pointer stays for direct calls, but AddItem hands the chart to the screen, so the
    // fixture must not delete it. The chart has to be on the screen as item 1 before the script
    // can place it by that id.
    chart = new WithFont<GUIChart>;
    chart->UseFont(&font);
    host.Screen()->AddItem(1, chart);
    host.Run("SetItemPosition(1, 100, 100, 200, 100)");
  }
  // The rebuild happens at the update.
  bool Build() { return chart->Update(0.01f, host.Screen()); }
  // A missing entry is recorded as a failure and an empty entry stands in for it, so the caller
  // can read its fields without a null pointer. ASSERT cannot be used here, since the function
  // returns a value.
  const GUIChartEntry& Entry(int32_t index) {
    const GUIChartEntry* entry = chart->FindEntry(index);
    EXPECT_NE(entry, nullptr) << index;
    static const GUIChartEntry kNone;
    return entry ? *entry : kNone;
  }

  RecordingFont font{10};  // outlives the host, whose end deletes the items
  GUITestHost host;
  WithFont<GUIChart>* chart = nullptr;
};

}  // namespace

TEST_F(ChartTest, APieSliceIsATopFaceARimAndTwoWallsFromItsShareOfTheTotal) {
  host.Run(
      "ItemCommand(1, 'SetDivisions', 4) ItemCommand(1, 'SetData', 1, 1) ItemCommand(1, 'SetData', 2, 3) "
      "ItemCommand(1, 'SetOffset', 1, 10) ItemCommand(1, 'SetThickness', 1, 5) "
      "ItemCommand(1, 'SetDataColor', 1, 200, 100, 50)");
  ASSERT_TRUE(Build());
  EXPECT_EQ(chart->GetSum(), 4.0);

  // Slice 1: a quarter from angle 0, pushed 10 pixels out along its middle (pi / 4); 1 / 4 x 4 + 1
  // segments. The rim runs from the end angle back to the start.
  const GUIChartEntry& first = Entry(1);
  // Two segments need three rim points, and with the centre that is 4 vertices a ring; three rings
  // make 12.
  EXPECT_EQ(first.vertexCount, 12);
  // The push of 10 along pi / 4 is about 7.07 in both x and z, because sine and cosine are equal
  // there; d, about 33.59, is the rim point on that same middle line.
  const float c = 10 * float(std::cos(kPi / 4)), d = 47.5f * float(std::cos(kPi / 4));
  const uint32_t data = 0xFFC86432, shaded = 0xFF643219;  // red, green and blue halved
  std::vector<Vertex> expected;
  // Three rings of the same shape: the top face, the upper edge of the walls and the bottom. The
  // upper ring exists twice because the colour belongs to the vertex, and the face is bright where
  // the walls are shaded.
  for (auto [y, colour] : {std::pair{5.0f, data}, {5.0f, shaded}, {0.0f, shaded}}) {
    expected.push_back({c, y, c, colour});            // centre
    expected.push_back({c, y, c + kRadius, colour});  // pi / 2, the end
    expected.push_back({c + d, y, c + d, colour});    // pi / 4
    expected.push_back({c + kRadius, y, c, colour});  // 0, the start
  }
  ExpectVertices(Read(first.vertices), expected);
  // Vertices 0 to 3 are the bright top, 4 to 7 the shaded upper edge and 8 to 11 the bottom. A
  // slice takes 12 x (segments + 1) indices, here 12 x 3 = 36.
  EXPECT_EQ(Read(first.indices), (std::vector<uint16_t>{4,  8,  5, 8,  9,  5,  4,  7, 11, 4,  11, 8,      // walls
                                                        0,  1,  2, 0,  2,  3,                             // top
                                                        8,  10, 9, 8,  11, 10,                            // bottom
                                                        10, 6,  5, 11, 7,  6,  10, 5, 9,  11, 6,  10}));  // side
  const uint32_t black = 0xFF000000;
  const Vertex top = {c, 5, c, black}, bottom = {c, 0, c, black}, startTop = {c + kRadius, 5, c, black},
               startBottom = {c + kRadius, 0, c, black}, endTop = {c, 5, c + kRadius, black},
               endBottom = {c, 0, c + kRadius, black};
  // The outline is a line list, so its 14 points are read in pairs: one line down the centre edge
  // and three for each of the two walls.
  ExpectVertices(Read(first.outline), {top, bottom, bottom, startTop, startTop, startBottom, startBottom, top, top,
                                       endBottom, endBottom, endTop, endTop, bottom});
  // For a pie, placement holds the slice's middle angle and then the distance of its label from
  // the chart's centre.
  EXPECT_FLOAT_EQ(first.placement[0], float(kPi / 4));
  EXPECT_NEAR(first.placement[1], 50.0f + 10, 1e-4);  // 47.5 x 1.0526316 + the offset

  // Slice 2: three quarters from pi / 2, 3 / 4 x 4 + 1 segments, flat and in place.
  const GUIChartEntry& second = Entry(2);
  // Four segments give five rim points and a centre, 6 vertices a ring and 18 in three rings.
  EXPECT_EQ(second.vertexCount, 18);
  const std::vector<Vertex> v = Read(second.vertices);
  // In a ring of six, vertex 1 is the end of the slice, here the full turn back on the x axis, and
  // vertex 5 its start at pi / 2. White is the colour of an entry that was given none.
  ExpectVertices({v[0], v[1], v[5]}, {{0, 0, 0, kWhite}, {kRadius, 0, 0, kWhite}, {0, 0, kRadius, kWhite}});
  EXPECT_EQ(Read(second.indices).size(), 60u);
  EXPECT_FLOAT_EQ(second.placement[0], float(kPi / 2 + 3 * kPi / 4));
}

TEST_F(ChartTest, ABarIsABoxOnTheMiddleLineScaledToTheLargestValueOrTheChartHeight) {
  host.Run(
      "ItemCommand(1, 'SetType', 'Bar') ItemCommand(1, 'SetData', 0, 2) ItemCommand(1, 'SetData', 1, 4) "
      "ItemCommand(1, 'SetThickness', 0, 6) ItemCommand(1, 'SetDataColor', 0, 200, 100, 50)");
  ASSERT_TRUE(Build());
  // Width 200: slots of 200 x 0.5 / 2, bars 3/4 of that (37.5) from 50 left of the centre;
  // height 100: a full bar is 40.
  const uint32_t data = 0xFFC86432, shaded = 0xFF643219;
  // The first bar runs from -50 to -50 + 37.5 = -12.5, and its value of 2 against the largest, 4,
  // gives it 2 / 4 x 40 = 20 in height.
  const float x0 = -50, x1 = -12.5f, h = 20, d = 6;
  // Corners 0 to 3 are the face at z = 0 and 4 to 7 the face at the bar's thickness; within each
  // face the upper two come first.
  const float q[8][3] = {{x0, h, 0}, {x1, h, 0}, {x0, 0, 0}, {x1, 0, 0},
                         {x0, h, d}, {x1, h, d}, {x0, 0, d}, {x1, 0, d}};
  std::vector<Vertex> box;
  // The eight corners come twice, bright as 0 to 7 and shaded as 8 to 15. The indices below use
  // the bright set for the two upright faces at z = 0 and z = d, and the shaded set for the top,
  // bottom and both ends.
  for (uint32_t colour : {data, shaded})
    for (const auto& p : q) box.push_back({p[0], p[1], p[2], colour});
  ExpectVertices(Read(Entry(0).vertices), box);
  std::vector<Vertex> edges;
  // Pairs of corners, one for each of the box's twelve edges: four around the z = 0 face, four
  // around the other and four joining them.
  for (int k : {0, 1, 1, 3, 2, 0, 3, 2, 4, 5, 5, 7, 6, 4, 7, 6, 0, 4, 1, 5, 2, 6, 3, 7})
    edges.push_back({q[k][0], q[k][1], q[k][2], data});
  ExpectVertices(Read(Entry(0).outline), edges);
  EXPECT_EQ(Read(Entry(0).indices),
            (std::vector<uint16_t>{8, 13, 9, 8, 12, 13, 0, 1,  3,  0, 3,  2,  10, 11, 15, 10, 15, 14,
                                   4, 7,  5, 4, 6,  7,  8, 14, 12, 8, 10, 14, 9,  13, 15, 9,  15, 11}));
  // A bar's placement means something else than a slice's: first the height of the label, a third
  // of the full 40 below the middle line, then the bar's left edge.
  EXPECT_NEAR(Entry(0).placement[0], -40.0f / 3, 1e-4);
  EXPECT_EQ(Entry(0).placement[1], x0);
  const std::vector<Vertex> second = Read(Entry(1).vertices);
  EXPECT_NEAR(second[0].x, 0, 1e-4);  // one slot, 4/3 of a bar, to the right
  EXPECT_NEAR(second[0].y, 40, 1e-4);

  // The bar height: the chart height when it is above 0, otherwise the largest value.
  const struct {
    const char* call;
    float height;  // of the first bar
  } heights[] = {
      {"ItemCommand(1, 'SetChartHeight', 8)", 10},
      {"ItemCommand(1, 'SetChartHeight', 0)", 20},
      {"ItemCommand(1, 'SetChartHeight', -3)", 20},
      {"ItemCommand(1, 'SetChartHeight', 0/0)", 20},
      {"ItemCommand(1, 'SetChartHeight', 2)", 40},
      {"ItemCommand(1, 'ClearData') ItemCommand(1, 'SetData', 0, 2) ItemCommand(1, 'SetData', 1, 4)", 20},
  };
  for (const auto& c : heights) {
    SCOPED_TRACE(c.call);
    host.Run(c.call);
    ASSERT_TRUE(Build());
    EXPECT_NEAR(Read(Entry(0).vertices)[0].y, c.height, 1e-4);
  }
}

TEST_F(ChartTest, LabelsStandBesideTheirSlicesAndBarsAndFollowTheYaw) {
  host.Run(
      "ItemCommand(1, 'SetData', 1, 1) ItemCommand(1, 'SetData', 2, 3) ItemCommand(1, 'SetOffset', 1, 10) "
      "ItemCommand(1, 'SetLabel', 1, 'one') ItemCommand(1, 'SetLabel', 2, 'three') "
      "ItemCommand(1, 'SetLabelColor', 2, 1, 2, 3, 4)");
  Build();
  // Taking the drawn texts also empties the font's record, so each call returns what was drawn
  // since the one before.
  const auto labels = [&] {
    std::vector<std::string> out;
    for (const RecordingFont::Text& t : font.TakeDrawn())
      out.push_back(t.text + " " + std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.z));
    return out;
  };
  // Slice 1: pi + pi / 4 at 60 pixels, left of the centre, so it ends there; slice 2: pi + 5 pi / 4
  // at 50. Screen y = 600 - world y - half a line.
  const int x1 = int(200 - 60 * std::cos(kPi / 4)) - 24, y1 = int(600 - (450 - 60 * std::sin(kPi / 4)) - 5);
  const int x2 = int(200 + 50 * std::cos(kPi / 4)), y2 = int(600 - (450 + 50 * std::sin(kPi / 4)) - 5);
  EXPECT_TRUE(chart->Render());
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"one " + std::to_string(x1) + "," + std::to_string(y1) + " 0.000000",
                                      "three " + std::to_string(x2) + "," + std::to_string(y2) + " 0.000000"}));
  EXPECT_EQ(font.drawn.size(), 0u);

  // A yaw of pi turns the labels half round, without a rebuild.
  const IVertexBuffer* built = Entry(1).vertices;
  host.Run("ItemCommand(1, 'SetRotation', 3.14159265358979, 0.5, 0.25)");
  EXPECT_TRUE(Build());
  EXPECT_EQ(Entry(1).vertices, built);
  chart->Render();
  const std::vector<std::string> turned = labels();
  ASSERT_EQ(turned.size(), 2u);
  // Turned half round, the label of slice 1 lies right of the centre and starts at its point, at
  // int(242.43) = 242, so no text width comes off.
  EXPECT_EQ(turned[0], "one " + std::to_string(int(200 + 60 * std::cos(kPi / 4))) + "," +
                           std::to_string(int(600 - (450 + 60 * std::sin(kPi / 4)) - 5)) + " 0.000000");
  // The angles are held as floats: pi comes back as the nearest float, while 0.5 and 0.25 are
  // exact.
  EXPECT_EQ(host.String("table.concat({ItemCommand(1, 'GetRotation')}, ' ')"), "3.1415927410126 0.5 0.25");

  // Bars: the label at the bar's left edge, a third of the full height below the middle line.
  host.Run("ItemCommand(1, 'SetType', 'Bar') ItemCommand(1, 'SetRotation', 0, 0, 0)");
  Build();
  chart->Render();
  // The left edge is 50 left of the centre at 200, hence 150; the height is 600 - 436.67 - 5, cut
  // to 158.
  EXPECT_EQ(labels()[0], "one 150," + std::to_string(int(600 - (450 - 40.0f / 3) - 5)) + " 0.000000");
}

TEST_F(ChartTest, ItDrawsThroughItsOwnCameraAndGivesTheSceneItsCameraBack) {
  host.Run("ItemCommand(1, 'SetData', 1, 1) ItemCommand(1, 'SetData', 2, 3)");
  Build();
  IGraphicsRenderer* renderer = host.Renderer();
  // A camera of the scene's own is made active first; without one, the check after Render could
  // not tell a restored camera from none.
  ICamera* scene = nullptr;
  renderer->CreateCamera(&scene);
  renderer->SetActiveCamera(scene);
  D3D8ClearJournal();
  chart->Render();
  EXPECT_EQ(renderer->GetActiveCamera(), scene);
  EXPECT_EQ(D3D8JournalMatching("DrawIndexedPrimitive(TRIANGLELIST").size(), 2u);
  // Each slice's outline is one draw of 7 lines, the 14 points of the line list.
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive(LINELIST, 0, 7)").size(), 2u);
  // Its own colours and shades, whatever lighting the scene left on.
  EXPECT_FALSE(D3D8JournalMatching("SetRenderState(LIGHTING, 0)").empty());
  const std::vector<std::string> world = D3D8JournalMatching("SetTransform(WORLD");
  ASSERT_EQ(world.size(), 2u);
  EXPECT_NE(world[0].find("200 450 200 1]"), std::string::npos) << world[0];  // the centre, y from the bottom
  // The camera is taken out of use before it is destroyed, so the renderer is not left with a dead
  // one as its active camera.
  renderer->SetActiveCamera(nullptr);
  renderer->DestroyCamera(scene);
}

TEST_F(ChartTest, WithoutAFontEntriesOrATotalOnlyTheBackgroundIsDrawn) {
  // This chart is made by the script and gets no font, so Render reports false although it has an
  // entry with a value.
  host.Run("CreateItem(2, 'Chart', 'back.png') SetItemPosition(2, 400, 100, 200, 100) ItemCommand(2, 'SetData', 1, 5)");
  GUIItem* plain = host.Screen()->FindItem(2);
  plain->Update(0.01f, host.Screen());
  D3D8ClearJournal();
  EXPECT_FALSE(plain->Render());
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive(TRIANGLELIST").size(), 1u);  // the background
  EXPECT_TRUE(D3D8JournalMatching("DrawIndexedPrimitive").empty());

  // A total as small as 1e-8 counts as no total, just like 0, so no slice is drawn from it.
  for (const char* empty : {"ItemCommand(1, 'SetData', 1, 0)", "ItemCommand(1, 'SetData', 1, 1e-8)"}) {
    SCOPED_TRACE(empty);
    host.Run(empty);
    Build();
    D3D8ClearJournal();
    EXPECT_FALSE(chart->Render());
    EXPECT_TRUE(D3D8JournalMatching("DrawIndexedPrimitive").empty());
  }
  // 'Sidebar' is accepted as a type but has no geometry and no labels. Render still returns true,
  // since the chart has a font and a total.
  host.Run("ItemCommand(1, 'SetType', 'Sidebar') ItemCommand(1, 'SetData', 1, 5)");
  Build();
  EXPECT_EQ(Entry(1).vertices, nullptr);
  D3D8ClearJournal();
  EXPECT_TRUE(chart->Render());
  EXPECT_TRUE(D3D8JournalMatching("DrawIndexedPrimitive").empty());
  EXPECT_TRUE(font.TakeDrawn().empty());
}

TEST_F(ChartTest, AChartWithoutDivisionsDrawsASmoothPie) {
  EXPECT_EQ(chart->GetDivisions(), GUIChart::kDefaultDivisions);
  host.Run("ItemCommand(1, 'SetData', 1, 5)");
  Build();
  // One entry has the whole share, so its ring is 74 rim points and a centre, and three rings make
  // 225 vertices.
  EXPECT_EQ(Entry(1).vertexCount, 3 * (73 + 2));  // 72 x 1 + 1 segments, 5 degrees each
  host.Run("ItemCommand(1, 'SetDivisions', 36)");
  Build();
  EXPECT_EQ(Entry(1).vertexCount, 3 * (37 + 2));
}

TEST_F(ChartTest, ValuesThatAreNegativeOrNotFiniteTakeNoPart) {
  host.Run(
      "ItemCommand(1, 'SetDivisions', 4) ItemCommand(1, 'SetData', 1, 2) ItemCommand(1, 'SetData', 2, -1) "
      "ItemCommand(1, 'SetData', 3, 0/0) ItemCommand(1, 'SetData', 4, 1/0) ItemCommand(1, 'SetData', 5, 0) "
      "ItemCommand(1, 'SetData', 6, 2) ItemCommand(1, 'SetData', 7, -1/0)");
  ASSERT_TRUE(Build());
  // Entries 1 and 6 give 2 each and entry 5 adds 0. The others must be left out before adding: one
  // NaN or infinity would spoil the total and with it the share of each slice.
  EXPECT_EQ(chart->GetSum(), 4.0);
  for (int32_t index : {2, 3, 4, 7}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(Entry(index).vertices, nullptr);
  }
  EXPECT_NE(Entry(5).vertices, nullptr);  // 0 takes part, without width
  // Slice 6 is the second half: its rim starts at pi.
  const std::vector<Vertex> v = Read(Entry(6).vertices);
  // Half of 4 divisions plus 1 is 3 segments, so a ring has 5 vertices and 15 / 3 - 1 = 4 is the
  // last of the top ring, the start of the slice.
  EXPECT_NEAR(v[Entry(6).vertexCount / 3 - 1].x, -kRadius, 1e-3);
  chart->Render();
  // Entries 1, 5 and 6 were built, and each has its label drawn although no text was set.
  EXPECT_EQ(font.TakeDrawn().size(), 3u);

  // In a bar chart every entry keeps its slot.
  host.Run("ItemCommand(1, 'SetType', 'Bar')");
  ASSERT_TRUE(Build());
  // Entry 6 is the sixth of seven, so it stands five slots along: 5 x 14.29 - 50 is about 21.4.
  // The values that take no part still hold their slots.
  EXPECT_NEAR(Read(Entry(6).vertices)[0].x, 5 * (200 * 0.5f / 7 * 0.75f) * 1.3333334f - 50, 1e-3);
}

// An entry of 0 is a slice of one segment at the angle where it stands, its rim and both walls on
// that one radius, or a flat box in its slot; it is drawn with its label in its place.
TEST_F(ChartTest, AnEntryOfZeroIsASliceWithoutWidthOrAFlatBoxWithItsLabel) {
  const struct {
    const char* data;
    int32_t zero;  // the entry of 0, labelled "z"
    // The angle is the share of the entries before it times a full turn: with 1 of 8 ahead it is
    // pi / 4, and with 4 of 4 ahead it is 2 pi, not wrapped to 0.
    double angle;  // where its slice stands
    float offset, thickness;
    size_t slices;  // drawn, the entry of 0 among them
  } slices[] = {
      {"ItemCommand(1, 'SetData', 1, 0) ItemCommand(1, 'SetData', 2, 4)", 1, 0, 0, 0, 2},
      {"ItemCommand(1, 'SetData', 1, 1) ItemCommand(1, 'SetData', 2, 0) ItemCommand(1, 'SetData', 3, 1)", 2, kPi, 0, 0,
       3},
      {"ItemCommand(1, 'SetData', 1, 4) ItemCommand(1, 'SetData', 2, 0)", 2, 2 * kPi, 0, 0, 2},
      {"ItemCommand(1, 'SetData', 1, 1) ItemCommand(1, 'SetData', 2, 0) ItemCommand(1, 'SetData', 3, 7) "
       "ItemCommand(1, 'SetOffset', 2, 10) ItemCommand(1, 'SetThickness', 2, 5)",
       2, kPi / 4, 10, 5, 3},
  };
  const uint32_t data = 0xFFC86432, shaded = 0xFF643219;
  for (const auto& c : slices) {
    SCOPED_TRACE(c.data);
    // ClearData comes first so that entries, offsets and labels of the case before do not reach
    // this one.
    host.Run(std::string("ItemCommand(1, 'ClearData') ItemCommand(1, 'SetDivisions', 8) ") + c.data +
             " ItemCommand(1, 'SetLabel', " + std::to_string(c.zero) + ", 'z') ItemCommand(1, 'SetDataColor', " +
             std::to_string(c.zero) + ", 200, 100, 50)");
    ASSERT_TRUE(Build());
    const GUIChartEntry& zero = Entry(c.zero);
    ASSERT_NE(zero.vertices, nullptr);
    EXPECT_EQ(zero.vertexCount, 9);  // trunc(0 x 8 + 1) = 1 segment
    // A slice without width has its middle at its own angle, so the offset pushes the centre
    // straight along the radius on which the rim points lie.
    const float cx = float(std::cos(c.angle)) * c.offset, cz = float(std::sin(c.angle)) * c.offset;
    const float px = cx + float(std::cos(c.angle)) * kRadius, pz = cz + float(std::sin(c.angle)) * kRadius;
    std::vector<Vertex> expected;
    for (auto [y, colour] : {std::pair{c.thickness, data}, {c.thickness, shaded}, {0.0f, shaded}})
      expected.insert(expected.end(), {{cx, y, cz, colour}, {px, y, pz, colour}, {px, y, pz, colour}});
    ExpectVertices(Read(zero.vertices), expected);
    EXPECT_EQ(Read(zero.indices).size(), 24u);
    EXPECT_EQ(Read(zero.outline).size(), 14u);
    EXPECT_NEAR(zero.placement[0], c.angle, 1e-5);
    EXPECT_NEAR(zero.placement[1], 50.0f + c.offset, 1e-4);

    // The label at the slice's angle turned half round; left of the centre it ends there.
    D3D8ClearJournal();
    EXPECT_TRUE(chart->Render());
    EXPECT_EQ(D3D8JournalMatching("DrawIndexedPrimitive(TRIANGLELIST").size(), c.slices);
    // For the first case, angle 0, this is 200 - 50 = 150, and the width of the one glyph then
    // moves the start to 142. The margin of 1e-3 keeps rounding at the centre from counting as
    // left of it.
    double x = 200 + std::cos(kPi + c.angle) * (50 + c.offset);
    if (x < 200 - 1e-3) x -= RecordingFont::kGlyphWidth;
    const double y = 600 - (450 + std::sin(kPi + c.angle) * (50 + c.offset)) - 5;
    // The other entries' labels are drawn too and are skipped. The flag makes the test fail when
    // "z" is missing, where the loop alone would pass without checking anything.
    bool drawn = false;
    for (const RecordingFont::Text& t : font.TakeDrawn()) {
      if (t.text != "z") continue;
      drawn = true;
      EXPECT_NEAR(t.x, x, 1.0);
      EXPECT_NEAR(t.y, y, 1.0);
    }
    EXPECT_TRUE(drawn);
  }

  // Bars: 200 wide, 100 high; a full bar is 40, a slot 4/3 of a bar of 200 x 0.5 / count x 3/4.
  const struct {
    const char* data;
    int32_t zero;
    int slot, count;
  } bars[] = {
      {"ItemCommand(1, 'SetData', 0, 0) ItemCommand(1, 'SetData', 1, 4)", 0, 0, 2},
      {"ItemCommand(1, 'SetData', 0, 4) ItemCommand(1, 'SetData', 1, 0) ItemCommand(1, 'SetData', 2, 2) "
       "ItemCommand(1, 'SetChartHeight', 8)",
       1, 1, 3},
  };
  for (const auto& c : bars) {
    SCOPED_TRACE(c.data);
    host.Run(std::string("ItemCommand(1, 'ClearData') ItemCommand(1, 'SetType', 'Bar') ") + c.data +
             " ItemCommand(1, 'SetLabel', " + std::to_string(c.zero) + ", 'z') ItemCommand(1, 'SetThickness', " +
             std::to_string(c.zero) + ", 6) ItemCommand(1, 'SetDataColor', " + std::to_string(c.zero) +
             ", 200, 100, 50)");
    ASSERT_TRUE(Build());
    const GUIChartEntry& zero = Entry(c.zero);
    ASSERT_NE(zero.vertices, nullptr);
    const float bar = 200 * 0.5f / float(c.count) * 0.75f;
    // In the second case a bar is 200 x 0.5 / 3 x 0.75 = 25 wide, so slot 1 runs from 25 x 4 / 3 -
    // 50, about -16.67, to about 8.33.
    const float x0 = float(c.slot) * bar * 1.3333334f - 50, x1 = x0 + bar;
    // At height 0 the upper corners fall on the lower ones, while the depth of 6 remains. The box
    // still keeps its full 24 outline points and 36 indices.
    const float q[8][3] = {{x0, 0, 0}, {x1, 0, 0}, {x0, 0, 0}, {x1, 0, 0},
                           {x0, 0, 6}, {x1, 0, 6}, {x0, 0, 6}, {x1, 0, 6}};
    std::vector<Vertex> box;
    for (uint32_t colour : {data, shaded})
      for (const auto& p : q) box.push_back({p[0], p[1], p[2], colour});
    ExpectVertices(Read(zero.vertices), box);
    EXPECT_EQ(Read(zero.outline).size(), 24u);
    EXPECT_EQ(Read(zero.indices).size(), 36u);
    EXPECT_NEAR(zero.placement[0], -40.0f / 3, 1e-4);
    EXPECT_NEAR(zero.placement[1], x0, 1e-4);

    D3D8ClearJournal();
    EXPECT_TRUE(chart->Render());
    EXPECT_EQ(D3D8JournalMatching("DrawIndexedPrimitive(TRIANGLELIST").size(), size_t(c.count));
    bool drawn = false;
    for (const RecordingFont::Text& t : font.TakeDrawn()) {
      if (t.text != "z") continue;
      drawn = true;
      EXPECT_EQ(t.x, int(200 + x0));
      EXPECT_EQ(t.y, int(600 - (450 - 40.0f / 3) - 5));
    }
    EXPECT_TRUE(drawn);
  }
}

// With every entry 0 there is no total to share out or to scale to: nothing is drawn, neither what
// was built before nor a label, in either type.
TEST_F(ChartTest, WhenEveryEntryIsZeroNothingIsDrawn) {
  for (const char* type : {"Pie", "Bar"}) {
    SCOPED_TRACE(type);
    // The chart is first built with real values, so there are buffers and a label that could
    // wrongly be drawn once the values go to 0.
    host.Run(std::string("ItemCommand(1, 'ClearData') ItemCommand(1, 'SetType', '") + type +
             "') ItemCommand(1, 'SetData', 1, 3) ItemCommand(1, 'SetData', 2, 1) ItemCommand(1, 'SetLabel', 1, 'a')");
    ASSERT_TRUE(Build());
    host.Run("ItemCommand(1, 'SetData', 1, 0) ItemCommand(1, 'SetData', 2, 0)");
    // Having nothing to build is not a failure: the update returns true, and it is Render that
    // reports false.
    EXPECT_TRUE(Build());
    EXPECT_EQ(chart->GetSum(), 0.0);
    D3D8ClearJournal();
    EXPECT_FALSE(chart->Render());
    EXPECT_TRUE(D3D8JournalMatching("DrawIndexedPrimitive").empty());
    EXPECT_TRUE(D3D8JournalMatching("DrawPrimitive(LINELIST").empty());
    EXPECT_TRUE(font.TakeDrawn().empty());
  }
}

TEST_F(ChartTest, SegmentCountsStayWithinSixteenBitIndicesAndAboveZero) {
  host.Run("ItemCommand(1, 'SetData', 1, 5) ItemCommand(1, 'SetDivisions', 1e12)");
  ASSERT_TRUE(Build());
  // Three rings of segments + 2 vertices: 65535 / 3 - 2 = 21843 segments is the most whose highest
  // index, 65534, still fits in 16 bits. The 1e12 asked for is cut down to that.
  EXPECT_EQ(Entry(1).vertexCount, 65535);
  const std::vector<uint16_t> indices = Read(Entry(1).indices);
  EXPECT_EQ(indices.size(), 12u * (GUIChart::kMaxSegments + 1));
  EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 65534);

  // No division at all, or fewer than none: one segment, both walls.
  for (const char* divisions : {"0", "-50", "0/0"}) {
    SCOPED_TRACE(divisions);
    host.Run(std::string("ItemCommand(1, 'SetDivisions', ") + divisions + ")");
    ASSERT_TRUE(Build());
    EXPECT_EQ(Entry(1).vertexCount, 9);
    const std::vector<uint16_t> one = Read(Entry(1).indices);
    ASSERT_EQ(one.size(), 24u);
    // With one segment a ring is 3 vertices, so the shaded rings begin at 3 and 6. The first six
    // indices are the wall at the end of the slice (4 and 7), the next six the wall at its start
    // (5 and 8).
    EXPECT_EQ(std::vector<uint16_t>(one.begin(), one.begin() + 12),
              (std::vector<uint16_t>{3, 6, 4, 6, 7, 4, 3, 5, 8, 3, 8, 6}));
  }
}

TEST_F(ChartTest, AfterAResolutionChangeTheChartIsBuiltToItsNewSize) {
  host.Run("ItemCommand(1, 'SetData', 1, 5) ItemCommand(1, 'SetDivisions', 4)");
  Build();
  EXPECT_NEAR(Read(Entry(1).vertices)[6].x, kRadius, 1e-3);  // 5 segments: the rim starts at 6
  // The script's 800 x 600 coordinates now cover twice the pixels each way, so the chart becomes
  // 400 x 200 and its radius 95. No command touches the chart, so the new layout itself has to
  // bring about the rebuild.
  host.SetScreenSize(1600, 1200);
  host.Layout();
  ASSERT_TRUE(Build());
  EXPECT_NEAR(Read(Entry(1).vertices)[6].x, 2 * kRadius, 1e-3);
}

TEST_F(ChartTest, ABufferThatCannotBeMadeFailsTheUpdateAndTheNextChangeTriesAgain) {
  host.Run("ItemCommand(1, 'SetData', 1, 1) ItemCommand(1, 'SetData', 2, 1)");
  D3D8InjectFault("CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY, 1, 1);  // the second slice's
  EXPECT_FALSE(Build());
  // The slice finished before the failure stays. The failed one is dropped whole: its vertices and
  // outline are null too, though it was the index buffer that could not be made.
  EXPECT_NE(Entry(1).vertices, nullptr);
  EXPECT_EQ(Entry(2).vertices, nullptr);
  EXPECT_EQ(Entry(2).outline, nullptr);
  EXPECT_TRUE(Build());  // counts as built
  EXPECT_EQ(Entry(2).vertices, nullptr);
  chart->Render();  // draws what it has
  // An entry without buffers gets no label either, so just the first slice's is drawn.
  EXPECT_EQ(font.TakeDrawn().size(), 1u);
  // A new label is enough to mark the chart for a rebuild, and the injected fault is used up by
  // then.
  host.Run("ItemCommand(1, 'SetLabel', 2, 'b')");
  EXPECT_TRUE(Build());
  EXPECT_NE(Entry(2).indices, nullptr);
}

TEST_F(ChartTest, CommandsReadAndWriteTheEntriesTheTypeAndTheTitle) {
  // The calls share one chart and their order matters: entry 9 must be absent for the two that
  // count 0 results, then SetData creates it, with 9.7 cut to 9, for those that follow. Type names
  // are case-sensitive, and the unknown 'bar' gives Pie. Counting with select tells no result at
  // all from an empty one.
  const struct {
    const char* call;
    const char* result;
  } calls[] = {
      {"ItemCommand(1, 'GetType')", "Pie"},
      {"(function() ItemCommand(1, 'SetType', 'Bar') return ItemCommand(1, 'GetType') end)()", "Bar"},
      {"(function() ItemCommand(1, 'SetType', 'Sidebar') return ItemCommand(1, 'GetType') end)()", "Sidebar"},
      {"(function() ItemCommand(1, 'SetType', 'bar') return ItemCommand(1, 'GetType') end)()", "Pie"},
      {"select('#', ItemCommand(1, 'GetLabel', 9))", "0"},
      {"select('#', ItemCommand(1, 'GetData', 9))", "0"},
      {"(function() ItemCommand(1, 'SetData', 9.7, 2.5) return ItemCommand(1, 'GetData', 9) end)()", "2.5"},
      {"ItemCommand(1, 'GetLabel', 9)", ""},
      {"ItemCommand(1, 'GetOffset', 9)", "0"},
      {"(function() ItemCommand(1, 'SetThickness', 9, 3) return ItemCommand(1, 'GetThickness', 9) end)()", "3"},
      {"(function() ItemCommand(1, 'SetTitle', 'Wins') return ItemCommand(1, 'GetTitle') end)()", "Wins"},
      {"select('#', ItemCommand(1, 'gettype'))", "0"},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(host.String(c.call), c.result);
  }
  // Neither colour was set for this entry, so white is the default of both.
  EXPECT_EQ(chart->FindEntry(9)->dataColor, Color(kWhite));
  EXPECT_EQ(chart->FindEntry(9)->labelColor, Color(kWhite));
  host.Run("ItemCommand(1, 'ClearData')");
  EXPECT_EQ(chart->FindEntry(9), nullptr);
}
