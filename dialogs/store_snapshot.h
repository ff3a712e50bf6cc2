// The dialogs work on a snapshot of the store's image taken when their window opens. The store's
// image may be replaced by one of another size while a window is open, and Disp_image takes a
// plane of the store's current size: a snapshot may be shown only while the sizes agree.
#pragma once

#include <cstddef>
#include <vector>

class QWidget;

namespace quno {

// Samples in a plane of xsize x ysize.
std::size_t PlaneSamples(int xsize, int ysize);

// Reads the store's current image as a gray plane into plane (resized to fit) and records its size.
void TakeGraySnapshot(int& xsize, int& ysize, std::vector<unsigned char>& plane);

// Whether a plane of xsize x ysize samples has the size of the store's current image.
bool MatchesStoreSize(int xsize, int ysize);

// Puts a gray plane of xsize x ysize into the store and has the view repainted; a plane whose size
// is no longer the store's is not written (false).
bool ShowGrayPlane(const std::vector<unsigned char>& plane, int xsize, int ysize, QWidget* view);

// Gives a plane's memory back; the planes live only as long as their dialog's window.
void FreePlane(std::vector<unsigned char>& plane);

}  // namespace quno
