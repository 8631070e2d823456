#pragma once

#include <string>

// Some Bible modules set a note straight between two words, with no blank on
// either side ("God<note>...</note><w>created</w>"), trusting the note's mark
// to part them; with the note left out they would run together as
// "Godcreated". This puts a blank before every such note: one whose nearest
// text before it and after it (past any tags) is a letter or digit on both
// sides. A note beside a blank or a punctuation mark is left as it is.
//
//   "God<note>x</note><w>created</w>"  -> "God <note>x</note><w>created</w>"
//   "earth<note>x</note>."             -> unchanged
//   "God <note>x</note>created"        -> unchanged
//   "<w>God</w><note/>created"         -> unchanged (an empty note marks nothing)
//
// `osis` is UTF-8 OSIS markup of one entry.
void spaceAroundNotes(std::string &osis);

// The library's plain text joins the paragraphs of an entry with nothing
// between them ("On light.</p><p>A second" -> "On light.A second") and
// marks emphasis with stars ("* beginning *"). This puts a blank before
// every paragraph, division and line-break tag (<p>, </p>, the paragraph
// milestones <div type="x-p" sID="..."/> that osis2mod makes of <p>, <lb/>)
// and takes the tags of
// emphasis (<hi>) away, keeping their text, so that a book's paragraph reads
// as plain words.
//
//   "On light.</p><p>A second"           -> "On light. </p> <p>A second"
//   "the <hi type=\"italic\">beginning</hi>." -> "the beginning."
void loosenParagraphsAndEmphasis(std::string &osis);
