// Text forms of Direct3D values for the journal.
#pragma once

#include <string>

#include "d3d8.h"

namespace d3d8 {

// These functions return a std::string that callers join into a journal line, as
// BufferData::LockBytes does with Dec and Hex. The wording has effects beyond display: injected
// faults and D3D8JournalMatching compare the text of lines, so changing a form can change which
// lines they match.
std::string Num(float value);  // %g
std::string Dec(DWORD value);
std::string Hex(DWORD value);  // 0x%08X
std::string FormatName(D3DFORMAT format);
std::string DevTypeName(D3DDEVTYPE type);
std::string PoolName(D3DPOOL pool);
std::string MultiSampleName(D3DMULTISAMPLE_TYPE type);
std::string UsageFlags(DWORD usage);
std::string FvfFlags(DWORD fvf);
std::string ClearFlags(DWORD flags);
std::string BehaviorFlags(DWORD flags);
std::string ResourceTypeName(D3DRESOURCETYPE type);
std::string PrimitiveName(D3DPRIMITIVETYPE type);
std::string TransformName(D3DTRANSFORMSTATETYPE type);
std::string RenderStateName(D3DRENDERSTATETYPE state);
// Needs the state as well, since it decides how the DWORD reads: 0x3F800000 is 1.0 for
// D3DRS_FOGEND.
std::string RenderStateValue(D3DRENDERSTATETYPE state, DWORD value);
std::string StageStateName(D3DTEXTURESTAGESTATETYPE type);
std::string StageStateValue(D3DTEXTURESTAGESTATETYPE type, DWORD value);
std::string MatrixText(const D3DMATRIX& m);
std::string ColorValueText(const D3DCOLORVALUE& c);
std::string VectorText(const D3DVECTOR& v);
std::string LightText(const D3DLIGHT8& light);
std::string MaterialText(const D3DMATERIAL8& material);
std::string PresentText(const D3DPRESENT_PARAMETERS& pp);

}  // namespace d3d8
