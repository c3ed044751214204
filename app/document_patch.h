// Bringing a shown document up to the content of a newer one by rebuilding only the blocks where
// the two part: the shown document keeps its layout everywhere else, so an update costs the blocks
// that changed, not the whole page, and the view keeps its place.
#pragma once

class QTextDocument;

// Whether the two show the same: block for block the same text, block and character formats,
// pictures and lists. Frames are not compared: Qt's own import gives every picture one, which
// changes nothing for a picture in the text's flow.
bool SameContent(const QTextDocument& a, const QTextDocument& b);

// Makes shown show what fresh shows and returns true; false for documents it cannot patch (with
// frames or tables) or when the result would not be the same, and shown is then to be replaced
// by fresh.
bool PatchDocument(QTextDocument& shown, const QTextDocument& fresh);
