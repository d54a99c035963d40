/*
 * Turns Direct3D enums, flag words and structures into short text, such as the argument lists that
 * the Direct3D object journals. Most names come from constant tables, read by Lookup for a single
 * value and by Flags for a set of bits. The structure printers join those results with numbers
 * from Num and Dec. A value without a name is printed as a number rather than dropped, so
 * unexpected arguments stay visible. Nothing here keeps changing state, so calls do not depend on
 * one another.
 */
#include "common/Format.h"

#include <cstdio>
#include <cstring>

namespace d3d8 {
namespace {

// One table row. The text pointers refer to string literals, so rows own nothing and tables can be
// constant.
struct Name {
  DWORD value;
  const char* name;
};

// Scans for an exact match and returns the first one, so row order matters only if two rows share
// a value. The array size is deduced, so a table needs no end marker. An unlisted value comes back
// in decimal.
template <size_t N>
std::string Lookup(const Name (&table)[N], DWORD value) {
  for (const Name& n : table)
    if (n.value == value) return n.name;
  return Dec(value);
}

// Joins the names of the set bits with '|', in table order rather than bit order. Each match
// removes its bits from flags, so what remains after the loop is exactly the unnamed part. For
// example, WRITEONLY (0x8) with an unlisted 0x4 gives "WRITEONLY|0x00000004".
template <size_t N>
std::string Flags(const Name (&table)[N], DWORD flags) {
  if (flags == 0) return "0";
  std::string out;
  for (const Name& n : table) {
    // A zero row would match any word, so it is skipped. Comparing with the whole value means a
    // row of several bits matches only when all of them are set.
    if (n.value && (flags & n.value) == n.value) {
      if (!out.empty()) out += '|';
      out += n.name;
      flags &= ~n.value;
    }
  }
  // Leftover bits are printed together as one hex number, not bit by bit.
  if (flags) {
    if (!out.empty()) out += '|';
    out += Hex(flags);
  }
  return out;
}

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, where a cast would
// give about 1.07 billion. Going through memcpy avoids the aliasing rules that a pointer cast
// would break.
float AsFloat(DWORD value) {
  float f;
  std::memcpy(&f, &value, sizeof f);
  return f;
}

// UNKNOWN has its own row, so a zero format reads "UNKNOWN" and not "0". Formats outside the table
// print as decimal numbers.
const Name kFormats[] = {
    {D3DFMT_UNKNOWN, "UNKNOWN"},   {D3DFMT_R8G8B8, "R8G8B8"},     {D3DFMT_A8R8G8B8, "A8R8G8B8"},
    {D3DFMT_X8R8G8B8, "X8R8G8B8"}, {D3DFMT_R5G6B5, "R5G6B5"},     {D3DFMT_X1R5G5B5, "X1R5G5B5"},
    {D3DFMT_A1R5G5B5, "A1R5G5B5"}, {D3DFMT_A4R4G4B4, "A4R4G4B4"}, {D3DFMT_A8, "A8"},
    {D3DFMT_L8, "L8"},             {D3DFMT_A8L8, "A8L8"},         {D3DFMT_DXT1, "DXT1"},
    {D3DFMT_DXT3, "DXT3"},         {D3DFMT_DXT5, "DXT5"},         {D3DFMT_D16_LOCKABLE, "D16_LOCKABLE"},
    {D3DFMT_D32, "D32"},           {D3DFMT_D15S1, "D15S1"},       {D3DFMT_D24S8, "D24S8"},
    {D3DFMT_D24X8, "D24X8"},       {D3DFMT_D24X4S4, "D24X4S4"},   {D3DFMT_D16, "D16"},
    {D3DFMT_INDEX16, "INDEX16"},   {D3DFMT_INDEX32, "INDEX32"},
};

// Names of the states only; how a state's value is printed is chosen in RenderStateValue. A new
// state usually needs a row here and, if decimal does not suit its value, a case there.
const Name kRenderStates[] = {
    {D3DRS_ZENABLE, "ZENABLE"},
    {D3DRS_FILLMODE, "FILLMODE"},
    {D3DRS_SHADEMODE, "SHADEMODE"},
    {D3DRS_ZWRITEENABLE, "ZWRITEENABLE"},
    {D3DRS_ALPHATESTENABLE, "ALPHATESTENABLE"},
    {D3DRS_LASTPIXEL, "LASTPIXEL"},
    {D3DRS_SRCBLEND, "SRCBLEND"},
    {D3DRS_DESTBLEND, "DESTBLEND"},
    {D3DRS_CULLMODE, "CULLMODE"},
    {D3DRS_ZFUNC, "ZFUNC"},
    {D3DRS_ALPHAREF, "ALPHAREF"},
    {D3DRS_ALPHAFUNC, "ALPHAFUNC"},
    {D3DRS_DITHERENABLE, "DITHERENABLE"},
    {D3DRS_ALPHABLENDENABLE, "ALPHABLENDENABLE"},
    {D3DRS_FOGENABLE, "FOGENABLE"},
    {D3DRS_SPECULARENABLE, "SPECULARENABLE"},
    {D3DRS_FOGCOLOR, "FOGCOLOR"},
    {D3DRS_FOGTABLEMODE, "FOGTABLEMODE"},
    {D3DRS_FOGSTART, "FOGSTART"},
    {D3DRS_FOGEND, "FOGEND"},
    {D3DRS_FOGDENSITY, "FOGDENSITY"},
    {D3DRS_ZBIAS, "ZBIAS"},
    {D3DRS_RANGEFOGENABLE, "RANGEFOGENABLE"},
    {D3DRS_STENCILENABLE, "STENCILENABLE"},
    {D3DRS_STENCILFAIL, "STENCILFAIL"},
    {D3DRS_STENCILZFAIL, "STENCILZFAIL"},
    {D3DRS_STENCILPASS, "STENCILPASS"},
    {D3DRS_STENCILFUNC, "STENCILFUNC"},
    {D3DRS_STENCILREF, "STENCILREF"},
    {D3DRS_STENCILMASK, "STENCILMASK"},
    {D3DRS_STENCILWRITEMASK, "STENCILWRITEMASK"},
    {D3DRS_TEXTUREFACTOR, "TEXTUREFACTOR"},
    {D3DRS_CLIPPING, "CLIPPING"},
    {D3DRS_LIGHTING, "LIGHTING"},
    {D3DRS_AMBIENT, "AMBIENT"},
    {D3DRS_FOGVERTEXMODE, "FOGVERTEXMODE"},
    {D3DRS_COLORVERTEX, "COLORVERTEX"},
    {D3DRS_LOCALVIEWER, "LOCALVIEWER"},
    {D3DRS_NORMALIZENORMALS, "NORMALIZENORMALS"},
    {D3DRS_DIFFUSEMATERIALSOURCE, "DIFFUSEMATERIALSOURCE"},
    {D3DRS_SPECULARMATERIALSOURCE, "SPECULARMATERIALSOURCE"},
    {D3DRS_AMBIENTMATERIALSOURCE, "AMBIENTMATERIALSOURCE"},
    {D3DRS_EMISSIVEMATERIALSOURCE, "EMISSIVEMATERIALSOURCE"},
    {D3DRS_MULTISAMPLEANTIALIAS, "MULTISAMPLEANTIALIAS"},
    {D3DRS_COLORWRITEENABLE, "COLORWRITEENABLE"},
    {D3DRS_BLENDOP, "BLENDOP"},
};

// This table and the ones down to kBlendOps hold values of render states. They are matched by
// value, so each must be paired with the right states in RenderStateValue: the same number means
// different things in different tables.
const Name kBlends[] = {
    {D3DBLEND_ZERO, "ZERO"},           {D3DBLEND_ONE, "ONE"},
    {D3DBLEND_SRCCOLOR, "SRCCOLOR"},   {D3DBLEND_INVSRCCOLOR, "INVSRCCOLOR"},
    {D3DBLEND_SRCALPHA, "SRCALPHA"},   {D3DBLEND_INVSRCALPHA, "INVSRCALPHA"},
    {D3DBLEND_DESTALPHA, "DESTALPHA"}, {D3DBLEND_INVDESTALPHA, "INVDESTALPHA"},
    {D3DBLEND_DESTCOLOR, "DESTCOLOR"}, {D3DBLEND_INVDESTCOLOR, "INVDESTCOLOR"},
    {D3DBLEND_SRCALPHASAT, "SRCALPHASAT"},
};
const Name kCmps[] = {
    {D3DCMP_NEVER, "NEVER"},     {D3DCMP_LESS, "LESS"},         {D3DCMP_EQUAL, "EQUAL"},
    {D3DCMP_LESSEQUAL, "LESSEQUAL"}, {D3DCMP_GREATER, "GREATER"}, {D3DCMP_NOTEQUAL, "NOTEQUAL"},
    {D3DCMP_GREATEREQUAL, "GREATEREQUAL"}, {D3DCMP_ALWAYS, "ALWAYS"},
};
const Name kStencilOps[] = {
    {D3DSTENCILOP_KEEP, "KEEP"},       {D3DSTENCILOP_ZERO, "ZERO"},       {D3DSTENCILOP_REPLACE, "REPLACE"},
    {D3DSTENCILOP_INCRSAT, "INCRSAT"}, {D3DSTENCILOP_DECRSAT, "DECRSAT"}, {D3DSTENCILOP_INVERT, "INVERT"},
    {D3DSTENCILOP_INCR, "INCR"},       {D3DSTENCILOP_DECR, "DECR"},
};
const Name kCulls[] = {{D3DCULL_NONE, "NONE"}, {D3DCULL_CW, "CW"}, {D3DCULL_CCW, "CCW"}};
const Name kShades[] = {{D3DSHADE_FLAT, "FLAT"}, {D3DSHADE_GOURAUD, "GOURAUD"}, {D3DSHADE_PHONG, "PHONG"}};
const Name kFills[] = {{D3DFILL_POINT, "POINT"}, {D3DFILL_WIREFRAME, "WIREFRAME"}, {D3DFILL_SOLID, "SOLID"}};
const Name kFogs[] = {{D3DFOG_NONE, "NONE"}, {D3DFOG_EXP, "EXP"}, {D3DFOG_EXP2, "EXP2"}, {D3DFOG_LINEAR, "LINEAR"}};
const Name kMcs[] = {{D3DMCS_MATERIAL, "MATERIAL"}, {D3DMCS_COLOR1, "COLOR1"}, {D3DMCS_COLOR2, "COLOR2"}};
// ZENABLE has three settings rather than two, so it gets names instead of a plain 0 or 1.
const Name kZb[] = {{D3DZB_FALSE, "FALSE"}, {D3DZB_TRUE, "TRUE"}, {D3DZB_USEW, "USEW"}};
const Name kBlendOps[] = {{D3DBLENDOP_ADD, "ADD"}, {D3DBLENDOP_SUBTRACT, "SUBTRACT"},
                          {D3DBLENDOP_REVSUBTRACT, "REVSUBTRACT"}, {D3DBLENDOP_MIN, "MIN"},
                          {D3DBLENDOP_MAX, "MAX"}};

// As with render states, the value's format is chosen separately, in StageStateValue.
const Name kStageStates[] = {
    {D3DTSS_COLOROP, "COLOROP"},     {D3DTSS_COLORARG1, "COLORARG1"},
    {D3DTSS_COLORARG2, "COLORARG2"}, {D3DTSS_ALPHAOP, "ALPHAOP"},
    {D3DTSS_ALPHAARG1, "ALPHAARG1"}, {D3DTSS_ALPHAARG2, "ALPHAARG2"},
    {D3DTSS_TEXCOORDINDEX, "TEXCOORDINDEX"}, {D3DTSS_ADDRESSU, "ADDRESSU"},
    {D3DTSS_ADDRESSV, "ADDRESSV"},   {D3DTSS_MAGFILTER, "MAGFILTER"},
    {D3DTSS_MINFILTER, "MINFILTER"}, {D3DTSS_MIPFILTER, "MIPFILTER"},
};
const Name kTextureOps[] = {
    {D3DTOP_DISABLE, "DISABLE"},     {D3DTOP_SELECTARG1, "SELECTARG1"}, {D3DTOP_SELECTARG2, "SELECTARG2"},
    {D3DTOP_MODULATE, "MODULATE"},   {D3DTOP_MODULATE2X, "MODULATE2X"}, {D3DTOP_MODULATE4X, "MODULATE4X"},
    {D3DTOP_ADD, "ADD"},
};
// Holds only the selector part of an argument; the modifier bits are added in StageStateValue.
// DIFFUSE is zero, so this table must go through Lookup, since Flags skips zero rows.
const Name kArgs[] = {{D3DTA_DIFFUSE, "DIFFUSE"}, {D3DTA_CURRENT, "CURRENT"}, {D3DTA_TEXTURE, "TEXTURE"},
                      {D3DTA_TFACTOR, "TFACTOR"}, {D3DTA_SPECULAR, "SPECULAR"}};
const Name kFilters[] = {{D3DTEXF_NONE, "NONE"}, {D3DTEXF_POINT, "POINT"}, {D3DTEXF_LINEAR, "LINEAR"},
                         {D3DTEXF_ANISOTROPIC, "ANISOTROPIC"}};
const Name kAddresses[] = {{D3DTADDRESS_WRAP, "WRAP"}, {D3DTADDRESS_MIRROR, "MIRROR"},
                           {D3DTADDRESS_CLAMP, "CLAMP"}};

}  // namespace

// Prints at most six significant digits and no trailing zeros: 1.0 gives "1" and 1234567 gives
// "1.23457e+06". Floats that differ only beyond the sixth digit therefore read the same. Even the
// longest result fits well within the buffer.
std::string Num(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Dec(DWORD value) { return std::to_string(value); }

// The width is fixed at eight digits, so 255 gives "0x000000FF". With the prefix and terminator
// that takes 11 of the 16 characters.
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

std::string FormatName(D3DFORMAT format) { return Lookup(kFormats, format); }

std::string DevTypeName(D3DDEVTYPE type) {
  static const Name t[] = {{D3DDEVTYPE_HAL, "HAL"}, {D3DDEVTYPE_REF, "REF"}, {D3DDEVTYPE_SW, "SW"}};
  return Lookup(t, type);
}

std::string PoolName(D3DPOOL pool) {
  static const Name t[] = {{D3DPOOL_DEFAULT, "DEFAULT"}, {D3DPOOL_MANAGED, "MANAGED"},
                           {D3DPOOL_SYSTEMMEM, "SYSTEMMEM"}};
  return Lookup(t, pool);
}

// The sample count is the enum's own value, so four samples print as "4" and no multisampling as
// "0".
std::string MultiSampleName(D3DMULTISAMPLE_TYPE type) { return Dec(type); }

std::string UsageFlags(DWORD usage) {
  static const Name t[] = {{D3DUSAGE_RENDERTARGET, "RENDERTARGET"}, {D3DUSAGE_DEPTHSTENCIL, "DEPTHSTENCIL"},
                           {D3DUSAGE_WRITEONLY, "WRITEONLY"}, {D3DUSAGE_SOFTWAREPROCESSING, "SOFTWAREPROCESSING"},
                           {D3DUSAGE_DONOTCLIP, "DONOTCLIP"}, {D3DUSAGE_POINTS, "POINTS"},
                           {D3DUSAGE_DYNAMIC, "DYNAMIC"}};
  return Flags(t, usage);
}

// The texture coordinate count is a number packed into the vertex format, not a set of flags, so
// it is split off and printed separately. For 0x112, the flag part 0x012 gives "XYZ|NORMAL" and
// the count is 1, which makes "XYZ|NORMAL|TEX1".
std::string FvfFlags(DWORD fvf) {
  static const Name t[] = {{D3DFVF_XYZ, "XYZ"},         {D3DFVF_XYZRHW, "XYZRHW"},     {D3DFVF_NORMAL, "NORMAL"},
                           {D3DFVF_PSIZE, "PSIZE"},     {D3DFVF_DIFFUSE, "DIFFUSE"},   {D3DFVF_SPECULAR, "SPECULAR"}};
  // The count bits are masked out first; otherwise Flags would report them as an unnamed hex
  // remainder.
  std::string out = Flags(t, fvf & ~D3DFVF_TEXCOUNT_MASK);
  DWORD tex = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (tex) {
    // Flags returns "0" for an empty set. Dropping it makes a format with only a count read "TEX1"
    // and not "0|TEX1".
    if (out == "0") out.clear();
    if (!out.empty()) out += '|';
    out += "TEX" + std::to_string(tex);
  }
  return out;
}

std::string ClearFlags(DWORD flags) {
  static const Name t[] = {{D3DCLEAR_TARGET, "TARGET"}, {D3DCLEAR_ZBUFFER, "ZBUFFER"},
                           {D3DCLEAR_STENCIL, "STENCIL"}};
  return Flags(t, flags);
}

// The vertex processing modes are separate bits, so a word that sets two of them shows both names.
// That keeps a request visible in the journal even when CreateDevice then refuses it.
std::string BehaviorFlags(DWORD flags) {
  static const Name t[] = {{D3DCREATE_FPU_PRESERVE, "FPU_PRESERVE"},
                           {D3DCREATE_MULTITHREADED, "MULTITHREADED"},
                           {D3DCREATE_PUREDEVICE, "PUREDEVICE"},
                           {D3DCREATE_SOFTWARE_VERTEXPROCESSING, "SOFTWARE_VERTEXPROCESSING"},
                           {D3DCREATE_HARDWARE_VERTEXPROCESSING, "HARDWARE_VERTEXPROCESSING"},
                           {D3DCREATE_MIXED_VERTEXPROCESSING, "MIXED_VERTEXPROCESSING"}};
  return Flags(t, flags);
}

std::string ResourceTypeName(D3DRESOURCETYPE type) {
  static const Name t[] = {{D3DRTYPE_SURFACE, "SURFACE"}, {D3DRTYPE_VOLUME, "VOLUME"},
                           {D3DRTYPE_TEXTURE, "TEXTURE"}, {D3DRTYPE_VOLUMETEXTURE, "VOLUMETEXTURE"},
                           {D3DRTYPE_CUBETEXTURE, "CUBETEXTURE"}, {D3DRTYPE_VERTEXBUFFER, "VERTEXBUFFER"},
                           {D3DRTYPE_INDEXBUFFER, "INDEXBUFFER"}};
  return Lookup(t, type);
}

std::string PrimitiveName(D3DPRIMITIVETYPE type) {
  static const Name t[] = {{D3DPT_POINTLIST, "POINTLIST"},       {D3DPT_LINELIST, "LINELIST"},
                           {D3DPT_LINESTRIP, "LINESTRIP"},       {D3DPT_TRIANGLELIST, "TRIANGLELIST"},
                           {D3DPT_TRIANGLESTRIP, "TRIANGLESTRIP"}, {D3DPT_TRIANGLEFAN, "TRIANGLEFAN"}};
  return Lookup(t, type);
}

// The texture matrices form a consecutive range, so their number is computed instead of looked up:
// with TEXTURE0 at 16, state 18 gives "TEXTURE2". World matrices other than the first have no name
// here and print in decimal.
std::string TransformName(D3DTRANSFORMSTATETYPE type) {
  if (type == D3DTS_VIEW) return "VIEW";
  if (type == D3DTS_PROJECTION) return "PROJECTION";
  if (type == D3DTS_WORLD) return "WORLD";
  if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) return "TEXTURE" + Dec(type - D3DTS_TEXTURE0);
  return Dec(type);
}

std::string RenderStateName(D3DRENDERSTATETYPE state) { return Lookup(kRenderStates, state); }

// Every state carries a plain DWORD, so the state decides how to read it. The value 2 is "ONE" for
// SRCBLEND, "LESS" for ZFUNC and "CW" for CULLMODE.
std::string RenderStateValue(D3DRENDERSTATETYPE state, DWORD value) {
  switch (state) {
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
      return Lookup(kBlends, value);
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAFUNC:
    case D3DRS_STENCILFUNC:
      return Lookup(kCmps, value);
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
      return Lookup(kStencilOps, value);
    case D3DRS_CULLMODE:
      return Lookup(kCulls, value);
    case D3DRS_SHADEMODE:
      return Lookup(kShades, value);
    case D3DRS_FILLMODE:
      return Lookup(kFills, value);
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
      return Lookup(kFogs, value);
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
      return Lookup(kMcs, value);
    case D3DRS_ZENABLE:
      return Lookup(kZb, value);
    case D3DRS_BLENDOP:
      return Lookup(kBlendOps, value);
    // Colours and bit masks are easier to read by byte, so they print in hex.
    case D3DRS_FOGCOLOR:
    case D3DRS_AMBIENT:
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK:
      return Hex(value);
    // These states pass a float's bits inside the DWORD. Printed as an integer, a fog end of 1.0
    // would read 1065353216.
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
      return Num(AsFloat(value));
    // Switches, reference values and states without a case of their own end up here.
    default:
      return Dec(value);
  }
}

std::string StageStateName(D3DTEXTURESTAGESTATETYPE type) { return Lookup(kStageStates, type); }

std::string StageStateValue(D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
      return Lookup(kTextureOps, value);
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2: {
      // The selector is a small number under the mask, and the modifiers are bits above it. For
      // 0x12, the selector 2 gives "TEXTURE" and bit 0x10 adds "|COMPLEMENT". Without the mask, a
      // modified argument would match no row.
      std::string out = Lookup(kArgs, value & D3DTA_SELECTMASK);
      if (value & D3DTA_COMPLEMENT) out += "|COMPLEMENT";
      if (value & D3DTA_ALPHAREPLICATE) out += "|ALPHAREPLICATE";
      return out;
    }
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER:
      return Lookup(kFilters, value);
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
      return Lookup(kAddresses, value);
    // TEXCOORDINDEX lands here, so a generation mode in its upper half is not split off: 0x20001
    // prints as 131073.
    default:
      return Dec(value);
  }
}

// Writes the rows in memory order, with spaces inside a row and commas between rows. The identity
// gives "[1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1]".
std::string MatrixText(const D3DMATRIX& m) {
  std::string out = "[";
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      out += Num(m.m[r][c]);
      if (c < 3) out += ' ';
    }
    out += r < 3 ? ", " : "]";
  }
  return out;
}

// Components stay in r, g, b, a order, unlike a packed D3DCOLOR, where alpha comes first. They are
// not clamped, so values above 1 or below 0 show as given.
std::string ColorValueText(const D3DCOLORVALUE& c) {
  return "(" + Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a) + ")";
}

std::string VectorText(const D3DVECTOR& v) { return "(" + Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + ")"; }

// Prints every field whatever the light type, including those the type does not use, such as the
// position of a directional light.
std::string LightText(const D3DLIGHT8& l) {
  static const Name t[] = {{D3DLIGHT_POINT, "POINT"}, {D3DLIGHT_SPOT, "SPOT"}, {D3DLIGHT_DIRECTIONAL, "DIRECTIONAL"}};
  return Lookup(t, l.Type) + " diffuse" + ColorValueText(l.Diffuse) + " specular" + ColorValueText(l.Specular) +
         " ambient" + ColorValueText(l.Ambient) + " position" + VectorText(l.Position) + " direction" +
         VectorText(l.Direction) + " range " + Num(l.Range) + " falloff " + Num(l.Falloff) + " attenuation(" +
         Num(l.Attenuation0) + " " + Num(l.Attenuation1) + " " + Num(l.Attenuation2) + ") theta " + Num(l.Theta) +
         " phi " + Num(l.Phi);
}

std::string MaterialText(const D3DMATERIAL8& m) {
  return "diffuse" + ColorValueText(m.Diffuse) + " ambient" + ColorValueText(m.Ambient) + " specular" +
         ColorValueText(m.Specular) + " emissive" + ColorValueText(m.Emissive) + " power " + Num(m.Power);
}

// Reads the structure as it stands and changes nothing. CreateDevice calls it before validation,
// so zero sizes and an UNKNOWN format appear as the caller passed them, not as they are filled in
// later. The depth format is printed even when automatic depth is off.
std::string PresentText(const D3DPRESENT_PARAMETERS& pp) {
  static const Name swaps[] = {{D3DSWAPEFFECT_DISCARD, "DISCARD"}, {D3DSWAPEFFECT_FLIP, "FLIP"},
                               {D3DSWAPEFFECT_COPY, "COPY"}, {D3DSWAPEFFECT_COPY_VSYNC, "COPY_VSYNC"}};
  // The cast makes the conversion to DWORD explicit, because brace initialisation rejects implicit
  // narrowing.
  static const Name intervals[] = {{D3DPRESENT_INTERVAL_DEFAULT, "DEFAULT"}, {D3DPRESENT_INTERVAL_ONE, "ONE"},
                                   {(DWORD)D3DPRESENT_INTERVAL_IMMEDIATE, "IMMEDIATE"}};
  return "{" + Dec(pp.BackBufferWidth) + "x" + Dec(pp.BackBufferHeight) + " " + FormatName(pp.BackBufferFormat) +
         " count " + Dec(pp.BackBufferCount) + " samples " + Dec(pp.MultiSampleType) + " " +
         Lookup(swaps, pp.SwapEffect) + " windowed " + Dec(pp.Windowed) + " autodepth " +
         Dec(pp.EnableAutoDepthStencil) + " " + FormatName(pp.AutoDepthStencilFormat) + " rate " +
         Dec(pp.FullScreen_RefreshRateInHz) + " interval " + Lookup(intervals, pp.FullScreen_PresentationInterval) +
         "}";
}

}  // namespace d3d8
