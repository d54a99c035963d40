// The GUI's own mouse cursor: a textured square of two pre-transformed triangles whose top-left
// corner is the mouse position. Its image keeps its pixel size on a screen of the reference size
// and scales with the screen.
#pragma once

#include "core/Singleton.h"

class IMaterial;
class IVertexBuffer;

class GUICursor : public Singleton<GUICursor> {
 public:
  // The cursor, made on first use.
  static GUICursor* GetInstance();
  // The cursor, or null while there is none.
  static GUICursor* GetExisting() { return Singleton<GUICursor>::GetInstance(); }

  GUICursor() : Singleton<GUICursor>(this) {}
  GUICursor(const GUICursor&) = delete;
  GUICursor& operator=(const GUICursor&) = delete;
  ~GUICursor();

  // Keeps material (the caller's reference; null draws the renderer's default material), makes
  // the vertex buffer again and shows the cursor.
  void Create(IMaterial* material);
  // Takes over the caller's reference and gives back the one held.
  void SetMaterial(IMaterial* material);
  IMaterial* GetMaterial() const { return m_material; }
  void SetPosition(float x, float y);
  void Draw();
  void SetVisible(bool visible) { m_visible = visible; }
  bool IsVisible() const { return m_visible; }
  // The screen size the image's pixel size is meant for, 640 x 480 until a script sets it.
  void SetReferenceSize(float width, float height) {
    m_referenceWidth = width;
    m_referenceHeight = height;
  }
  IVertexBuffer* GetVertexBuffer() const { return m_vertices; }

 private:
  IMaterial* m_material = nullptr;
  IVertexBuffer* m_vertices = nullptr;
  bool m_visible = false;
  float m_referenceWidth = 640.0f;
  float m_referenceHeight = 480.0f;
};
