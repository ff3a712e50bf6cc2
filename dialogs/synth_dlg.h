// Blue-screen compositing: a foreground taken before a blue backdrop laid over a background of the
// same size, by a hard or a soft key computed from the foreground. The dialog loads both images
// itself through the store's file chooser and shows every picture through the store.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/colour.h"

namespace quno {

class CSynthDlg : public fw::Dialog {
 public:
  // Sizes the view's scroll range and windows to an image of a width and a height.
  using FitToImage = std::function<void(int xsize, int ysize)>;
  explicit CSynthDlg(QWidget* view, FitToImage fitToImage = {});

  int m_nShow = -1;  // index in the display radio group that starts at 1099
  int m_nKeyThreshold = KeyThresholds{}.hard;
  int m_nSoftMin = KeyThresholds{}.softMin;
  int m_nSoftMax = KeyThresholds{}.softMax;
  QWidget* m_pView;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  void OnDestroy() override;

 private:
  enum class Role { Foreground, Background };

  // A loaded image: its colour planes as the store read them from its file.
  struct SourceImage {
    StoreSnapshot planes;
    QString file;
    bool loaded = false;
  };
  // A key plane, whether it holds the key of the foreground as it now is, and the thresholds it
  // was computed with.
  struct KeyPlane {
    Plane plane;
    bool current = false;
    KeyThresholds thresholds;
  };

  void OnLoad(Role role);
  void OnShowAgain(Role role);
  void OnKey(KeyKind kind);
  void OnComposite(KeyKind kind, bool withoutBorder);

  void ShowStoreImage();
  bool ReadImage(Role role, bool keepKeyOfSameSize);
  bool SameSizes() const;
  bool ReadyToComposite();
  void ComputeKey(KeyKind kind);
  StoreSnapshot& ShownImage();

  SourceImage& Image(Role role) { return role == Role::Foreground ? m_fore : m_back; }
  // The hard key is allocated with the foreground, the soft key with the background.
  KeyPlane& KeyAllocatedWith(Role role) { return role == Role::Foreground ? m_hardKey : m_softKey; }
  KeyPlane& Key(KeyKind kind) { return kind == KeyKind::Hard ? m_hardKey : m_softKey; }

  FitToImage m_fitToImage;
  SourceImage m_fore;
  SourceImage m_back;
  KeyPlane m_hardKey;
  KeyPlane m_softKey;
};

}  // namespace quno
