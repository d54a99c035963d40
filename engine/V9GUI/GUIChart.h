// "Chart": numbered data entries drawn inside the item as an extruded pie, whose slices can be
// pushed out from the centre, or as a row of boxes, each with a text label. The geometry is built
// at the first update after a change, in the item's pixels, and drawn through an orthographic
// camera of the screen's own, so the chart sits in the 2D GUI like any other item.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"

class IIndexBuffer;
class IMaterial;
class IVertexBuffer;

enum class GUIChartType : int8_t { Pie = 0, Bar = 1, Sidebar = 2 };

struct GUIChartEntry {
  std::string label;
  Color dataColor = 0xFFFFFFFF;
  Color labelColor = 0xFFFFFFFF;
  // Written by the build. Pie: the slice's middle angle and the label's distance from the centre;
  // Bar: the label's vertical and horizontal offset from the centre.
  float placement[2] = {0, 0};
  float value = 0;
  IVertexBuffer* vertices = nullptr;  // one reference each
  IVertexBuffer* outline = nullptr;
  int32_t vertexCount = 0;
  IIndexBuffer* indices = nullptr;
  float offset = 0;     // Pie: how far the slice is pushed out, in pixels
  float thickness = 0;  // Pie: slice height; Bar: box depth; pixels
};

class GUIChart : public GUIItem {
 public:
  static constexpr const char* kTypeName = "Chart";
  // Segments of a slice that holds the whole total, until the script sets its own: a full circle
  // in steps of 5 degrees, round at any size a screen gives a chart.
  static constexpr int32_t kDefaultDivisions = 72;
  // The most segments of one slice: its 3 (n + 2) vertices must be reachable by 16-bit indices.
  static constexpr int32_t kMaxSegments = 65535 / 3 - 2;
  // A total below this draws nothing.
  static constexpr double kMinimumTotal = 1e-7;

  // The chart's material: its vertex colours unlit, whatever lighting the scene left on.
  GUIChart();
  ~GUIChart() override;

  const char* GetTypeName() const override { return kTypeName; }
  // Builds the geometry after a change; false when a buffer could not be made.
  bool Update(float dt, UserInterface* screen) override;
  // The background; with a font, entries and a total, the chart through a camera of its own.
  bool Render() override;
  // A new screen size needs new geometry: the chart is built again at the next update.
  void Layout() override;
  // "SetTitle", "GetTitle", "SetType", "GetType", "SetColor", "SetRotation", "GetRotation",
  // "ClearData", "SetDivisions", "SetLabel", "GetLabel", "SetDataColor", "SetLabelColor",
  // "SetData", "GetData", "SetOffset", "GetOffset", "SetThickness", "GetThickness",
  // "SetChartHeight".
  int Command(const char* name, lua_State* L) override;

  // Null when there is no entry of that index.
  const GUIChartEntry* FindEntry(int32_t index) const;
  GUIChartType GetType() const { return m_type; }
  int32_t GetDivisions() const { return m_divisions; }
  double GetSum() const { return m_sum; }
  // The segments a slice of that value gets from the current total and divisions.
  int32_t SegmentCount(float value) const;
  // The 36 indices of a box of 16 vertices (8 corners in the data colour, then 8 shaded).
  static void WriteBoxIndices(uint16_t out[36]);
  // Values that take part: 0 or more and finite. An entry of 0 is drawn as a slice of one segment
  // without width or a flat box, with its label.
  static bool Counts(float value);

 private:
  static const GUICommand<GUIChart> kCommands[];
  int SetTitle(lua_State* L);
  int GetTitle(lua_State* L);
  int SetType(lua_State* L);
  int GetType(lua_State* L);
  int SetColor(lua_State* L);
  int SetRotation(lua_State* L);
  int GetRotation(lua_State* L);
  int ClearDataCommand(lua_State* L);
  int SetDivisions(lua_State* L);
  int SetLabel(lua_State* L);
  int GetLabel(lua_State* L);
  int SetChartHeight(lua_State* L);
  template <Color GUIChartEntry::*Field>
  int SetEntryColor(lua_State* L);
  template <float GUIChartEntry::*Field>
  int SetEntryNumber(lua_State* L);
  template <float GUIChartEntry::*Field>
  int GetEntryNumber(lua_State* L);

  void ClearData();
  void MarkForRebuild();
  void ComputeTotals();
  bool BuildPie();
  bool BuildBar();
  // The entry of that index, made (empty, white) when there is none.
  GUIChartEntry& NewEntry(int32_t index);
  bool Draw();

  IMaterial* m_material = nullptr;  // one reference
  std::map<int32_t, GUIChartEntry> m_entries;
  int32_t m_divisions = kDefaultDivisions;
  std::string m_title;         // kept for the script, not drawn
  Color m_color = 0xFFFFFFFF;  // kept for the script, not drawn
  GUIChartType m_type = GUIChartType::Pie;
  bool m_stale = true;              // the totals and the geometry are out of date
  double m_sum = 0;                 // of the values that take part
  float m_maximum = 0;              // the largest value that takes part
  float m_rotation[3] = {0, 0, 0};  // yaw, pitch, roll in radians
  float m_chartHeight = -1;         // the value of a full bar; 0 or less: the largest value
};
