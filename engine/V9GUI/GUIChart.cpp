/*
 * Draws a chart from numbered entries that a script fills in, as pie slices or as boxes with a
 * label each. The script commands only store values and, where the geometry depends on them, call
 * MarkForRebuild. The next Update then adds up the values and builds three device buffers per
 * entry, and Render draws these through a camera of its own. The total links the stages: it is
 * zero from a change until the following Update, and Render draws no entries while it is too
 * small. Building therefore has to come between a change and the drawing.
 */
#include "V9GUI/GUIChart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/IV9Font.h"
#include "Graphics/IVertexBuffer.h"
#include "core/Matrix4.h"
#include "lua/LuaBridge.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr VertexFormat kChartFormat = VERTEX_POSITION | VERTEX_DIFFUSE;
// The pie's radius in halves of the item's smaller side, and its labels' distance in radii.
constexpr float kPieRadius = 0.95f;
// The inverse of kPieRadius, so a label without an offset stands at exactly half the item's
// smaller side: a half side of 100 gives a radius of 95 and a label distance of 100.
constexpr float kLabelRadius = 1.0526316f;
// The chart's camera looks from 0 to 10000; the chart stands at 200.
constexpr float kCameraFar = 10000.0f;
constexpr float kChartDepth = 200.0f;
// Labels in front, as every GUI text: behind the far plane they would vanish wherever the chart
// or its background was drawn.
constexpr float kLabelDepth = 0.0f;
constexpr uint32_t kUnlitSmooth = 1;

// The memory layout must agree with kChartFormat: three floats of position, then the packed
// colour, 16 bytes in all.
struct ChartVertex {
  float x, y, z;
  uint32_t colour;
};

// The order must be that of GUIChartType, because SetType casts the index found here to the type
// and GetType indexes with the type's value.
const char* const kTypeNames[] = {"Pie", "Bar", "Sidebar"};

// Red, green and blue halved, alpha kept.
Color Shaded(Color colour) { return Color((colour.argb & 0xFF000000u) | ((colour.argb >> 1) & 0x007F7F7Fu)); }

// Black with the colour's alpha.
Color Outline(Color colour) { return Color(colour.argb & 0xFF000000u); }

int64_t Half(int64_t length) { return length / 2; }

// The pointers are cleared as well, so a second call does no harm and Draw can tell from a null
// vertices field that the entry has no geometry.
void ReleaseBuffers(GUIChartEntry* entry) {
  if (entry->vertices) entry->vertices->Release();
  if (entry->outline) entry->outline->Release();
  if (entry->indices) entry->indices->Release();
  entry->vertices = entry->outline = nullptr;
  entry->indices = nullptr;
  entry->vertexCount = 0;
}

// The entry's three buffers from their data; on failure the entry keeps none.
bool MakeBuffers(GUIChartEntry* entry, const std::vector<ChartVertex>& vertices,
                 const std::vector<ChartVertex>& outline, const std::vector<uint16_t>& indices) {
  IGraphicsRenderer* renderer = GetRenderer();
  // The calls stop at the first failure, and ReleaseBuffers then gives back the buffers made
  // before it. The entry must hold no buffers on entry, since its pointers are overwritten without
  // a release; both builders release them first.
  const bool made =
      renderer->CreateVertexBuffer(kChartFormat, uint32_t(vertices.size()), vertices.data(), &entry->vertices) &&
      renderer->CreateVertexBuffer(kChartFormat, uint32_t(outline.size()), outline.data(), &entry->outline) &&
      renderer->CreateIndexBuffer(uint32_t(indices.size()), indices.data(), &entry->indices);
  if (!made) {
    ReleaseBuffers(entry);
    return false;
  }
  entry->vertexCount = int32_t(vertices.size());
  return true;
}

}  // namespace

const GUICommand<GUIChart> GUIChart::kCommands[] = {
    {"SetTitle", &GUIChart::SetTitle},
    {"GetTitle", &GUIChart::GetTitle},
    {"SetType", &GUIChart::SetType},
    {"GetType", &GUIChart::GetType},
    {"SetColor", &GUIChart::SetColor},
    {"SetRotation", &GUIChart::SetRotation},
    {"GetRotation", &GUIChart::GetRotation},
    {"ClearData", &GUIChart::ClearDataCommand},
    {"SetDivisions", &GUIChart::SetDivisions},
    {"SetLabel", &GUIChart::SetLabel},
    {"GetLabel", &GUIChart::GetLabel},
    {"SetDataColor", &GUIChart::SetEntryColor<&GUIChartEntry::dataColor>},
    {"SetLabelColor", &GUIChart::SetEntryColor<&GUIChartEntry::labelColor>},
    {"SetData", &GUIChart::SetEntryNumber<&GUIChartEntry::value>},
    {"GetData", &GUIChart::GetEntryNumber<&GUIChartEntry::value>},
    {"SetOffset", &GUIChart::SetEntryNumber<&GUIChartEntry::offset>},
    {"GetOffset", &GUIChart::GetEntryNumber<&GUIChartEntry::offset>},
    {"SetThickness", &GUIChart::SetEntryNumber<&GUIChartEntry::thickness>},
    {"GetThickness", &GUIChart::GetEntryNumber<&GUIChartEntry::thickness>},
    {"SetChartHeight", &GUIChart::SetChartHeight},
};

GUIChart::GUIChart() {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer || !renderer->CreateMaterial(&m_material, nullptr)) {
    m_material = nullptr;
    return;
  }
  // A copy is changed and set back, so the material's other state bits stay as they were.
  RenderState state(*m_material->GetRenderState());
  state.SetLightingMode(kUnlitSmooth);
  m_material->SetRenderState(state);
}

GUIChart::~GUIChart() {
  ClearData();
  if (m_material) m_material->Release();
}

bool GUIChart::Update(float, UserInterface*) {
  if (!m_stale) return true;
  m_stale = false;  // also when a buffer fails: the next change tries again
  ComputeTotals();
  // Too small a total ends here, before the builders divide by it. Buffers of an earlier build may
  // remain, but Render checks the same limit and does not draw them.
  if (m_sum < kMinimumTotal) return true;
  switch (m_type) {
    case GUIChartType::Pie: return BuildPie();
    case GUIChartType::Bar: return BuildBar();
    case GUIChartType::Sidebar: break;
  }
  for (auto& entry : m_entries) ReleaseBuffers(&entry.second);  // a sidebar chart draws no geometry
  return true;
}

// The item's own drawing comes first, so it is done even when there is no font or no data and the
// result is false.
bool GUIChart::Render() {
  GUIItem::Render();
  if (!m_font || m_entries.empty() || m_sum < kMinimumTotal) return false;
  IGraphicsRenderer* renderer = GetRenderer();
  ICamera* previous = renderer->GetActiveCamera();
  ICamera* camera = nullptr;
  if (!renderer->CreateCamera(&camera) || !camera) return true;
  float W, H;
  ScreenSize(&W, &H);
  // One camera unit is one pixel, which lets the builders work directly in the pixel sizes of
  // m_rect.
  camera->SetOrthographic(W, H, 0.0f, kCameraFar);
  renderer->SetActiveCamera(camera);
  if (m_type != GUIChartType::Sidebar) Draw();
  // The earlier camera becomes active again before this one is destroyed, so the renderer is not
  // left with a destroyed camera as its active one.
  renderer->SetActiveCamera(previous);
  renderer->DestroyCamera(camera);
  return true;
}

void GUIChart::Layout() {
  GUIItem::Layout();
  // The buffers hold sizes taken from m_rect, so a new placement makes them out of date.
  MarkForRebuild();
}

int GUIChart::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

// Looks up without adding, unlike NewEntry. The getters built on it return no value to the script
// for an unknown index.
const GUIChartEntry* GUIChart::FindEntry(int32_t index) const {
  auto it = m_entries.find(index);
  return it == m_entries.end() ? nullptr : &it->second;
}

// The slice's part of m_divisions plus one: a value of 25 in a total of 100 with 32 divisions
// gives 9 segments. Negative divisions end at the lower bound of 1. m_sum must be above 0.
int32_t GUIChart::SegmentCount(float value) const {
  const double segments = double(value) / m_sum * double(m_divisions) + 1.0;
  // Held in 1 .. kMaxSegments before it is truncated: no empty slice, no index beyond 16 bits.
  if (!(segments >= 1.0)) return 1;
  return int32_t(std::min(segments, double(kMaxSegments)));
}

// Indices 0 to 7 are the corners in the data colour and 8 to 15 the same corners shaded, in the
// order BuildBar writes them. Within a corner number, 1 stands for right, 2 for bottom and 4 for
// the far side, so 13 = 8 + 4 + 1 is the shaded far top right corner.
void GUIChart::WriteBoxIndices(uint16_t out[36]) {
  static const uint16_t kBox[36] = {
      8,  13, 9,  8,  12, 13,  // top, shaded
      0,  1,  3,  0,  3,  2,   // front
      10, 11, 15, 10, 15, 14,  // bottom, shaded
      4,  7,  5,  4,  6,  7,   // back
      8,  14, 12, 8,  10, 14,  // left, shaded
      9,  13, 15, 9,  15, 11,  // right, shaded
  };
  std::copy(kBox, kBox + 36, out);
}

// NaN fails the comparison, and an infinite value would make every share of the total meaningless.
// Zero counts, and in a pie becomes a slice of one segment with no width.
bool GUIChart::Counts(float value) { return value >= 0 && std::isfinite(value); }

int GUIChart::SetTitle(lua_State* L) {
  m_title = LuaCheckString(L, 3);
  return 0;
}

int GUIChart::GetTitle(lua_State* L) {
  lua_pushstring(L, m_title.c_str());
  return 1;
}

int GUIChart::SetType(lua_State* L) {
  const char* name = LuaCheckString(L, 3);
  GUIChartType type = GUIChartType::Pie;  // also for any name that is none of the three
  for (int i = 0; i < 3; ++i)
    if (std::strcmp(name, kTypeNames[i]) == 0) type = GUIChartType(i);
  if (type != m_type) MarkForRebuild();
  m_type = type;
  return 0;
}

int GUIChart::GetType(lua_State* L) {
  lua_pushstring(L, kTypeNames[int(m_type)]);
  return 1;
}

int GUIChart::SetColor(lua_State* L) {
  m_color = CommandColor(L, 3);
  MarkForRebuild();
  return 0;
}

// No rebuild is needed: the angles enter only the world matrix and the label positions, which Draw
// works out each time.
int GUIChart::SetRotation(lua_State* L) {
  for (int i = 0; i < 3; ++i) m_rotation[i] = float(LuaToNumber(L, 3 + i));
  return 0;
}

int GUIChart::GetRotation(lua_State* L) {
  for (float angle : m_rotation) lua_pushnumber(L, angle);
  return 3;
}

int GUIChart::ClearDataCommand(lua_State*) {
  ClearData();
  return 0;
}

int GUIChart::SetDivisions(lua_State* L) {
  m_divisions = LuaToInt(L, 3);
  MarkForRebuild();
  return 0;
}

int GUIChart::SetLabel(lua_State* L) {
  const int32_t index = LuaToInt(L, 3);
  const char* label = LuaCheckString(L, 4);
  // The arguments are read before NewEntry, so a read that raises a Lua error adds no entry.
  NewEntry(index).label = label;
  MarkForRebuild();
  return 0;
}

int GUIChart::GetLabel(lua_State* L) {
  const GUIChartEntry* entry = FindEntry(LuaToInt(L, 3));
  if (!entry) return 0;
  lua_pushstring(L, entry->label.c_str());
  return 1;
}

// The value that a bar of full height stands for. Zero or less goes back to scaling by the largest
// value.
int GUIChart::SetChartHeight(lua_State* L) {
  m_chartHeight = float(LuaToNumber(L, 3));
  MarkForRebuild();
  return 0;
}

// The field is a template argument, so one body serves each colour command in kCommands; the
// number commands below work the same way.
template <Color GUIChartEntry::*Field>
int GUIChart::SetEntryColor(lua_State* L) {
  const int32_t index = LuaToInt(L, 3);
  const Color colour = CommandColor(L, 4);
  NewEntry(index).*Field = colour;
  MarkForRebuild();
  return 0;
}

template <float GUIChartEntry::*Field>
int GUIChart::SetEntryNumber(lua_State* L) {
  const int32_t index = LuaToInt(L, 3);
  const float value = float(LuaToNumber(L, 4));
  NewEntry(index).*Field = value;
  MarkForRebuild();
  return 0;
}

template <float GUIChartEntry::*Field>
int GUIChart::GetEntryNumber(lua_State* L) {
  const GUIChartEntry* entry = FindEntry(LuaToInt(L, 3));
  if (!entry) return 0;
  lua_pushnumber(L, entry->*Field);
  return 1;
}

void GUIChart::ClearData() {
  // The releases come before clear(), which would drop the pointers with the entries.
  for (auto& entry : m_entries) ReleaseBuffers(&entry.second);
  m_entries.clear();
  m_chartHeight = -1;
  MarkForRebuild();
}

void GUIChart::MarkForRebuild() {
  m_stale = true;
  // A zero total also keeps Render from drawing old geometry, or placements meant for another
  // chart type, before the next Update.
  m_sum = 0;
  m_maximum = 0;
}

// Values of 3, -1 and 5 give a total of 8 and a maximum of 5. The builders skip the same values,
// so the shares of those left add up to the whole.
void GUIChart::ComputeTotals() {
  m_sum = 0;
  m_maximum = 0;
  for (const auto& entry : m_entries) {
    const float value = entry.second.value;
    if (!Counts(value)) continue;
    m_sum += value;
    m_maximum = std::max(m_maximum, value);
  }
}

// Lays the slices out in the x-z plane around the origin, with the thickness along y; Draw turns
// and moves them into place. An item of 200 x 120 pixels gives a radius of 60 * 0.95 = 57.
bool GUIChart::BuildPie() {
  const float r =
      float(std::min(Half(int64_t(m_rect[2]) - m_rect[0]), Half(int64_t(m_rect[3]) - m_rect[1]))) * kPieRadius;
  double start = 0;  // radians, summed over the slices
  for (auto& item : m_entries) {
    GUIChartEntry& entry = item.second;
    ReleaseBuffers(&entry);
    if (!Counts(entry.value)) continue;
    const int32_t n = SegmentCount(entry.value);
    const double share = double(entry.value) / m_sum;
    // A share of 0.25 sweeps a quarter turn, and its middle lies half of that, pi * 0.25, past the
    // start.
    const double sweep = 2 * kPi * share, mid = start + kPi * share;
    entry.placement[0] = float(mid);
    entry.placement[1] = r * kLabelRadius + entry.offset;

    // Three groups of n + 2: A the top face, B the upper edge of the side, C the lower edge and
    // the bottom face; each is the centre, then the rim from the end angle back to the start.
    const uint32_t group = uint32_t(n) + 2;
    const Color data = entry.dataColor, shaded = Shaded(data);
    // The offset pushes the whole slice out from the centre along its middle angle.
    const float cx = float(std::cos(mid)) * entry.offset, cz = float(std::sin(mid)) * entry.offset;
    const float top = entry.thickness;
    // Positions shared by the top face and the side are stored twice because the colour belongs to
    // the vertex. With n = 9 a group has 11 vertices, and the highest index is 32.
    std::vector<ChartVertex> vertices(3 * group);
    ChartVertex* A = vertices.data();
    ChartVertex* B = A + group;
    ChartVertex* C = B + group;
    A[0] = {cx, top, cz, data.argb};
    B[0] = {cx, top, cz, shaded.argb};
    C[0] = {cx, 0, cz, shaded.argb};
    for (int32_t i = 0; i <= n; ++i) {
      const double angle = start + sweep * i / n;
      const float px = float(std::cos(angle)) * r, pz = float(std::sin(angle)) * r;
      // The rim runs backwards: for n = 9 the start angle lands at 10 and the end angle at 1. The
      // wall triangles below rely on these two places.
      const uint32_t j = uint32_t(n + 1 - i);
      A[j] = {cx + px, top, cz + pz, data.argb};
      B[j] = {cx + px, top, cz + pz, shaded.argb};
      C[j] = {cx + px, 0, cz + pz, shaded.argb};
    }
    // Reached only for values that count, so a skipped entry leaves no gap in the circle.
    start += sweep;

    // The edges of the two radial walls, seven segments in black.
    const ChartVertex corners[6] = {C[0], B[n + 1], C[n + 1], B[0], C[1], B[1]};
    std::vector<ChartVertex> outline;
    for (int k : {3, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0}) {
      ChartVertex v = corners[k];
      v.colour = Outline(data).argb;
      outline.push_back(v);
    }

    const auto a = [](uint32_t j) { return uint16_t(j); };
    const auto b = [group](uint32_t j) { return uint16_t(group + j); };
    const auto c = [group](uint32_t j) { return uint16_t(2 * group + j); };
    std::vector<uint16_t> indices;
    // Four wall triangles and four per segment, three indices each: 12 * (n + 1), or 120 for n =
    // 9.
    indices.reserve(12 * (size_t(n) + 1));
    const auto triangle = [&indices](uint16_t p, uint16_t q, uint16_t r) { indices.insert(indices.end(), {p, q, r}); };
    const uint32_t segments = uint32_t(n);
    triangle(b(0), c(0), b(1));  // the wall at the end angle
    triangle(c(0), c(1), b(1));
    triangle(b(0), b(segments + 1), c(segments + 1));  // the wall at the start angle
    triangle(b(0), c(segments + 1), c(0));
    for (uint32_t k = 0; k < segments; ++k) triangle(a(0), a(k + 1), a(k + 2));      // top face
    // The rim corners are listed in the opposite order to the top face, because this face is seen
    // from the other side.
    for (uint32_t k = 0; k < segments; ++k) triangle(c(0), c(k + 2), c(k + 1));      // bottom face
    for (uint32_t k = 0; k < segments; ++k) triangle(c(k + 2), b(k + 2), b(k + 1));  // outer side
    for (uint32_t k = 0; k < segments; ++k) triangle(c(k + 2), b(k + 1), c(k + 1));
    if (!MakeBuffers(&entry, vertices, outline, indices)) return false;
  }
  return true;
}

// The bars share the middle half of the item's width, each with a gap of a third of its own width
// after it. Four entries in 400 pixels get bars of 37.5 at a spacing of 50, starting at -100, -50,
// 0 and 50 from the centre.
bool GUIChart::BuildBar() {
  const float width = float(int64_t(m_rect[2]) - m_rect[0]), height = float(int64_t(m_rect[3]) - m_rect[1]);
  const float maxHeight = height * 0.4f;
  const float barWidth = (width * 0.5f / float(m_entries.size())) * 0.75f;
  // Above 0 either way: a chart is built only with a total, so its largest value is above 0.
  const float scale = m_chartHeight > 0 ? m_chartHeight : m_maximum;
  int slot = 0;  // every entry has its slot, also one whose value takes no part
  for (auto& item : m_entries) {
    GUIChartEntry& entry = item.second;
    const float x0 = float(slot++) * barWidth * 1.3333334f - width * 0.25f;
    ReleaseBuffers(&entry);
    if (!Counts(entry.value)) continue;
    // With a maxHeight of 120 and a scale of 10, a value of 5 stands 60 high. Nothing is cut off:
    // a value above a chart height set by the script rises past maxHeight.
    const float x1 = x0 + barWidth, h = entry.value / scale * maxHeight, d = entry.thickness;
    // For a bar, placement holds the label's height relative to the centre and then its x. For a
    // pie it holds an angle and a distance, so Draw must read it by chart type.
    entry.placement[0] = maxHeight * -0.33333334f;
    entry.placement[1] = x0;

    const Color data = entry.dataColor, shaded = Shaded(data);
    const float corners[8][3] = {{x0, h, 0}, {x1, h, 0}, {x0, 0, 0}, {x1, 0, 0},
                                 {x0, h, d}, {x1, h, d}, {x0, 0, d}, {x1, 0, d}};
    const auto corner = [&corners](int q, Color colour) {
      return ChartVertex{corners[q][0], corners[q][1], corners[q][2], colour.argb};
    };
    std::vector<ChartVertex> outline;
    for (int q : {0, 1, 1, 3, 2, 0, 3, 2, 4, 5, 5, 7, 6, 4, 7, 6, 0, 4, 1, 5, 2, 6, 3, 7})
      outline.push_back(corner(q, data));
    std::vector<ChartVertex> vertices;
    for (Color colour : {data, shaded})
      for (int q = 0; q < 8; ++q) vertices.push_back(corner(q, colour));
    std::vector<uint16_t> indices(36);
    WriteBoxIndices(indices.data());
    if (!MakeBuffers(&entry, vertices, outline, indices)) return false;
  }
  return true;
}

// Returns the entry at this index, adding one with default values when there is none, so the
// setters may come in any order.
GUIChartEntry& GUIChart::NewEntry(int32_t index) { return m_entries[index]; }

// Render calls this with its camera active and after checking m_font, which is used here without a
// test.
bool GUIChart::Draw() {
  IGraphicsRenderer* renderer = GetRenderer();
  float W, H;
  ScreenSize(&W, &H);
  const float cx = float(m_rect[0] + Half(int64_t(m_rect[2]) - m_rect[0]));
  const float cy = float(m_rect[1] + Half(int64_t(m_rect[3]) - m_rect[1]));
  const bool pie = m_type == GUIChartType::Pie;
  const int lineHeight = m_font->GetHeight();
  for (const auto& item : m_entries) {
    const GUIChartEntry& entry = item.second;
    // An entry whose value does not count has no buffers and no placement from this build, so its
    // label is left out too.
    if (!entry.vertices) continue;
    // The slices carry their own colours and shades; the scene's lights must not darken them.
    renderer->SetMaterial(m_material);
    Matrix4 world;
    MatrixRotationYawPitchRollReversed(m_rotation[0], m_rotation[1], m_rotation[2], &world);
    // The translation is written after the rotation, so the chart turns about its own centre.
    // World y grows upwards while m_rect counts down from the top: a centre at 150 on a screen of
    // 600 becomes 450.
    world.SetRow(3, Vector3(cx, H - cy, kChartDepth));
    renderer->SetWorldMatrix(world);
    renderer->DrawIndexed(entry.vertices, entry.indices);
    // The line counts must fit the outlines built above: 14 vertices make 7 lines for a slice, 24
    // make 12 for a box.
    if (entry.outline) renderer->DrawPrimitive(entry.outline, pie ? 7 : 12, PRIMITIVE_LINELIST);

    // The label follows the yaw only.
    float lx, ly;
    if (pie) {
      const float angle = float(kPi) + entry.placement[0] - m_rotation[0];
      lx = cx + std::cos(angle) * entry.placement[1];
      ly = (H - cy) + std::sin(angle) * entry.placement[1];
    } else {
      lx = cx + entry.placement[1];
      ly = (H - cy) + entry.placement[0];
    }
    // Back to pixels from the top, then up by half a line, since DrawText takes the top-left
    // corner: 600 - 450 - 6 = 144 for a line height of 12.
    const float y = H - ly - float(lineHeight) * 0.5f;
    if (pie && lx < cx) {  // labels left of the centre end at their point
      int width = 0;
      m_font->MeasureText(entry.label.c_str(), &width, nullptr);
      lx -= float(width);
    }
    m_font->DrawText(TruncateToPixels(lx), TruncateToPixels(y), kLabelDepth, entry.labelColor, entry.label.c_str(), 0);
  }
  return true;
}
