// The one place where Direct3D 8's state becomes OpenGL's fixed-function state. It runs before
// every draw and clear and carries every difference between the two:
// - lights are given in world space: they are sent under the view matrix alone;
// - filters and addressing are per stage: each unit has its own sampler object;
// - a stage without a texture samples a white texture;
// - the texture factor is each unit's constant colour;
// - vertex colours select material channels the way the *MATERIALSOURCE states say;
// - pre-transformed vertices are never lit, are placed by pixel and clamped, not clipped, in depth;
// - Clear covers the viewport only and ignores every write mask;
// - vertex colours are BGRA bytes;
// - pixel centres lie on integer coordinates and depth runs from 0 to 1 in clip space;
// - front faces are clockwise on the screen, CULLMODE names the faces to drop;
// - fog runs on eye depth per pixel, its colour from FOGCOLOR;
// - the specular power is clamped to what OpenGL accepts; material colours go unclamped.
#include <algorithm>
#include <cstring>

#include "opengl/GLDevice.h"

namespace d3d8 {
namespace {

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      out.m[i][j] = sum;
    }
  return out;
}

void Load(const D3DMATRIX& m) { glLoadMatrixf(&m.m[0][0]); }

void Colour(const D3DCOLORVALUE& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

void Colour(D3DCOLOR c, float out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

void Enable(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

GLenum CompareFunc(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum BlendFactor(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum BlendOp(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum StencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLint Address(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

GLint MinFilter(DWORD min, DWORD mip) {
  bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
  switch (mip) {
    case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default: return linear ? GL_LINEAR : GL_NEAREST;
  }
}

// A texture argument as a combiner source and operand.
void Argument(DWORD arg, bool alpha, GLint* source, GLint* operand) {
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT: *source = GL_PREVIOUS; break;
    case D3DTA_TEXTURE: *source = GL_TEXTURE; break;
    case D3DTA_TFACTOR: *source = GL_CONSTANT; break;
    default: *source = GL_PRIMARY_COLOR; break;  // diffuse; specular has no combiner source
  }
  bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  bool replicate = alpha || (arg & D3DTA_ALPHAREPLICATE) != 0;
  if (replicate)
    *operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  else
    *operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a stage as a GL_COMBINE unit.
void Combine(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
  GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
  GLenum op0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, op1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  GLint s1, o1, s2, o2;
  Argument(arg1, alpha, &s1, &o1);
  Argument(arg2, alpha, &s2, &o2);
  GLfloat factor = 1.0f;
  GLint mode;
  switch (op) {
    case D3DTOP_DISABLE:  // alpha only: the previous stage's alpha goes on
      mode = GL_REPLACE;
      s1 = GL_PREVIOUS;
      o1 = GL_SRC_ALPHA;
      break;
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    case D3DTOP_SELECTARG2:
      mode = GL_REPLACE;
      s1 = s2;
      o1 = o2;
      break;
    case D3DTOP_MODULATE2X: mode = GL_MODULATE; factor = 2.0f; break;
    case D3DTOP_MODULATE4X: mode = GL_MODULATE; factor = 4.0f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    default: mode = GL_MODULATE; break;
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, mode);
  glTexEnvi(GL_TEXTURE_ENV, src0, s1);
  glTexEnvi(GL_TEXTURE_ENV, op0, o1);
  glTexEnvi(GL_TEXTURE_ENV, src1, s2);
  glTexEnvi(GL_TEXTURE_ENV, op1, o2);
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

}  // namespace

void GLDevice::FlushTransforms(bool pretransformed) {
  const float w = float(back_.width), h = float(back_.height);
  const D3DVIEWPORT8& vp = state_.viewport;
  if (pretransformed) {
    // Screen pixels (centres on integers, y down, depth 0..1) to clip space; w carries 1/rhw.
    D3DMATRIX p;
    std::memset(&p, 0, sizeof p);
    p._11 = 2.0f / w;
    p._22 = -2.0f / h;
    p._33 = 2.0f;
    p._41 = 1.0f / w - 1.0f;
    p._42 = 1.0f - 1.0f / h;
    p._43 = -1.0f;
    p._44 = 1.0f;
    glViewport(0, 0, GLsizei(back_.width), GLsizei(back_.height));
    glDepthRange(0.0, 1.0);
    glMatrixMode(GL_PROJECTION);
    Load(p);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return;
  }
  // Direct3D's clip depth runs 0..w and its pixel centres sit half a pixel from OpenGL's.
  D3DMATRIX fix;
  std::memset(&fix, 0, sizeof fix);
  fix._11 = 1.0f;
  fix._22 = 1.0f;
  fix._33 = 2.0f;
  fix._41 = vp.Width ? 1.0f / float(vp.Width) : 0.0f;
  fix._42 = vp.Height ? -1.0f / float(vp.Height) : 0.0f;
  fix._43 = -1.0f;
  fix._44 = 1.0f;
  glViewport(GLint(vp.X), GLint(back_.height) - GLint(vp.Y) - GLint(vp.Height), GLsizei(vp.Width),
             GLsizei(vp.Height));
  glDepthRange(vp.MinZ, vp.MaxZ);
  glMatrixMode(GL_PROJECTION);
  Load(Multiply(state_.projection, fix));
  glMatrixMode(GL_MODELVIEW);
  Load(Multiply(state_.world, state_.view));
}

void GLDevice::FlushLights() {
  float ambient[4];
  Colour(state_.renderStates[D3DRS_AMBIENT], ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, state_.renderStates[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
  // World-space positions and directions: sent under the view matrix alone.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  Load(state_.view);
  const GLint maxLights = maxLights_;
  GLint unit = 0;
  for (const auto& entry : state_.lights) {
    if (unit >= maxLights) break;
    auto on = state_.lightEnabled.find(entry.first);
    if (on == state_.lightEnabled.end() || !on->second) continue;
    const D3DLIGHT8& l = entry.second;
    GLenum light = GL_LIGHT0 + GLenum(unit++);
    float c[4];
    Colour(l.Ambient, c);
    glLightfv(light, GL_AMBIENT, c);
    Colour(l.Diffuse, c);
    glLightfv(light, GL_DIFFUSE, c);
    Colour(l.Specular, c);
    glLightfv(light, GL_SPECULAR, c);
    if (l.Type == D3DLIGHT_DIRECTIONAL) {
      // OpenGL points at the light; Direct3D gives the direction the light travels.
      const float position[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
      glLightfv(light, GL_POSITION, position);
      glLightf(light, GL_SPOT_CUTOFF, 180.0f);
      glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
      glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
      glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
    } else {
      const float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
      glLightfv(light, GL_POSITION, position);
      glLightf(light, GL_CONSTANT_ATTENUATION, l.Attenuation0);
      glLightf(light, GL_LINEAR_ATTENUATION, l.Attenuation1);
      glLightf(light, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
      if (l.Type == D3DLIGHT_SPOT) {
        const float direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_CUTOFF, std::min(90.0f, l.Phi * 0.5f * 57.29578f));
        glLightf(light, GL_SPOT_EXPONENT, std::clamp(l.Falloff, 0.0f, 128.0f));
      } else {
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
      }
    }
    glEnable(light);
  }
  for (; unit < maxLights; ++unit) glDisable(GL_LIGHT0 + GLenum(unit));
  glPopMatrix();
}

void GLDevice::FlushMaterial(DWORD fvf) {
  const DWORD* rs = state_.renderStates;
  const D3DMATERIAL8& m = state_.material;
  float c[4];
  glDisable(GL_COLOR_MATERIAL);
  Colour(m.Diffuse, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
  Colour(m.Ambient, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
  Colour(m.Emissive, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  Colour(m.Specular, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rs[D3DRS_SPECULARENABLE] ? c : none);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
  // OpenGL tracks one material channel set from the vertex colour; the second vertex colour
  // cannot feed a channel, which then keeps the material's value.
  if (!(fvf & D3DFVF_DIFFUSE) || !rs[D3DRS_COLORVERTEX]) return;
  bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
  bool ambient = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
  GLenum mode;
  if (diffuse && ambient)
    mode = GL_AMBIENT_AND_DIFFUSE;
  else if (diffuse)
    mode = GL_DIFFUSE;
  else if (ambient)
    mode = GL_AMBIENT;
  else if (rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1)
    mode = GL_EMISSION;
  else if (rs[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1 && rs[D3DRS_SPECULARENABLE])
    mode = GL_SPECULAR;
  else
    return;
  glColorMaterial(GL_FRONT_AND_BACK, mode);
  glEnable(GL_COLOR_MATERIAL);
}

void GLDevice::FlushStages() {
  const GLint units = maxUnits_;
  bool disabled = false;
  for (DWORD s = 0; s < kStageCount; ++s) {
    if (GLint(s) >= units) break;
    const DWORD* ts = state_.stageStates[s];
    glActiveTexture(GL_TEXTURE0 + s);
    if (disabled || ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
      // A disabled stage ends the cascade.
      disabled = true;
      glDisable(GL_TEXTURE_2D);
      glBindSampler(s, 0);
      continue;
    }
    glBindTexture(GL_TEXTURE_2D, TextureName(state_.textures[s]));
    glEnable(GL_TEXTURE_2D);
    GLuint sampler = samplers_[s];
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        ts[D3DTSS_MAGFILTER] == D3DTEXF_POINT || ts[D3DTSS_MAGFILTER] == D3DTEXF_NONE ? GL_NEAREST
                                                                                                      : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilter(ts[D3DTSS_MINFILTER], ts[D3DTSS_MIPFILTER]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Address(ts[D3DTSS_ADDRESSU]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Address(ts[D3DTSS_ADDRESSV]));
    glBindSampler(s, sampler);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    float factor[4];
    Colour(state_.renderStates[D3DRS_TEXTUREFACTOR], factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    Combine(false, ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]);
    Combine(true, ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]);
  }
  glActiveTexture(GL_TEXTURE0);
}

void GLDevice::FlushFixedStates(bool pretransformed) {
  const DWORD* rs = state_.renderStates;
  const D3DVIEWPORT8& vp = state_.viewport;
  // Pre-transformed vertices name pixels: the viewport only bounds them.
  Enable(GL_SCISSOR_TEST, pretransformed);
  if (pretransformed)
    glScissor(GLint(vp.X), GLint(back_.height) - GLint(vp.Y) - GLint(vp.Height), GLsizei(vp.Width),
              GLsizei(vp.Height));
  Enable(GL_DEPTH_CLAMP, pretransformed);

  Enable(GL_DEPTH_TEST, back_.hasDepth && rs[D3DRS_ZENABLE] != D3DZB_FALSE);
  glDepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

  Enable(GL_ALPHA_TEST, rs[D3DRS_ALPHATESTENABLE] != 0);
  glAlphaFunc(CompareFunc(rs[D3DRS_ALPHAFUNC]), float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);

  Enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
  glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
  glBlendEquation(BlendOp(rs[D3DRS_BLENDOP]));

  Enable(GL_STENCIL_TEST, back_.hasStencil && rs[D3DRS_STENCILENABLE]);
  glStencilFunc(CompareFunc(rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF]), rs[D3DRS_STENCILMASK]);
  glStencilOp(StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]), StencilOp(rs[D3DRS_STENCILPASS]));
  glStencilMask(rs[D3DRS_STENCILWRITEMASK]);

  // Direct3D's front faces are clockwise on the screen; CULLMODE names the winding to drop.
  DWORD cull = rs[D3DRS_CULLMODE];
  Enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
  glCullFace(GL_BACK);
  glFrontFace(cull == D3DCULL_CW ? GL_CCW : GL_CW);

  DWORD fill = rs[D3DRS_FILLMODE];
  glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
  glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
  Enable(GL_DITHER, rs[D3DRS_DITHERENABLE] != 0);
  Enable(GL_MULTISAMPLE, rs[D3DRS_MULTISAMPLEANTIALIAS] != 0);
  DWORD mask = rs[D3DRS_COLORWRITEENABLE];
  glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
              mask & 8 ? GL_TRUE : GL_FALSE);
  // A larger bias draws nearer.
  DWORD bias = rs[D3DRS_ZBIAS];
  Enable(GL_POLYGON_OFFSET_FILL, bias != 0);
  glPolygonOffset(0.0f, -2.0f * float(bias));

  DWORD fogMode = rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE];
  bool fog = rs[D3DRS_FOGENABLE] && fogMode != D3DFOG_NONE;
  Enable(GL_FOG, fog);
  if (fog) {
    glFogi(GL_FOG_MODE, fogMode == D3DFOG_EXP ? GL_EXP : fogMode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
    glFogf(GL_FOG_START, state_.RenderStateFloat(D3DRS_FOGSTART));
    glFogf(GL_FOG_END, state_.RenderStateFloat(D3DRS_FOGEND));
    glFogf(GL_FOG_DENSITY, state_.RenderStateFloat(D3DRS_FOGDENSITY));
    float colour[4];
    Colour(rs[D3DRS_FOGCOLOR] | 0xFF000000u, colour);
    glFogfv(GL_FOG_COLOR, colour);
  }
}

void GLDevice::FlushForDraw(DWORD fvf) {
  bool pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
  FlushTransforms(pretransformed);
  bool lit = state_.renderStates[D3DRS_LIGHTING] && !pretransformed;
  Enable(GL_LIGHTING, lit);
  Enable(GL_NORMALIZE, state_.renderStates[D3DRS_NORMALIZENORMALS] != 0);
  if (lit) {
    FlushLights();
    FlushMaterial(fvf);
  } else {
    glDisable(GL_COLOR_MATERIAL);
  }
  // Unlit, the second vertex colour is added after the stages when specular is on.
  Enable(GL_COLOR_SUM, !lit && (fvf & D3DFVF_SPECULAR) && state_.renderStates[D3DRS_SPECULARENABLE]);
  FlushStages();
  FlushFixedStates(pretransformed);
}

void GLDevice::FlushForClear() {
  const D3DVIEWPORT8& vp = state_.viewport;
  glBindFramebuffer(GL_FRAMEBUFFER, back_.fbo);
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(vp.X), GLint(back_.height) - GLint(vp.Y) - GLint(vp.Height), GLsizei(vp.Width), GLsizei(vp.Height));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFFFFFFFFu);
}

}  // namespace d3d8
