#pragma once
#include "foundation/core/SharedPtr.h"

namespace Tovu {

class PetPlayerInfo;

// A picture of the zoo for the player: its name, "<name>-img-<n>.png" in the
// save folder with n the number of pictures listed so far, joins the
// player's pictures at once; the next frame is read at its capture point
// (CapturePendingScreenshots), shrunk by the whole factor
// "tkn-screenshot-scale" (at least 1) and written as a PNG by a worker
// thread. With upload, the player's first picture (number 0, not always the
// new one) is sent to the server (PetOnline::UploadImage) once the new file
// is written (FinishScreenshots). A player whose zoo is not saved (the demo,
// a visited zoo), or whose name cannot be a file name, gets no picture and
// uploads nothing. Main thread, as are the calls below.
void TakeScreenshot(const SharedPtr<PetPlayerInfo>& player, bool upload);

// The capture point of the running zoo's frame: reads the frame drawn so far
// for the pictures asked for since the last call, the whole window at its
// drawable size, and starts writing them. It must come before the buffers
// are swapped (the back buffer is undefined afterwards) and before the
// camera's shutter darkens the view. The GL context must be current.
void CapturePendingScreenshots();
// Pictures asked for whose frame has not been read yet.
bool HasPendingScreenshots();

// Reports the pictures that could not be written and sends the uploads
// asked for, for every picture whose writing has ended; with wait, first
// waits for the writing of every frame read. Once a frame, and with wait
// before the program ends.
void FinishScreenshots(bool wait = false);
// Pictures asked for, being written or waiting to be finished.
bool HasUnfinishedScreenshots();

}
