/*
 * Sends four atom requests and a listing of the root window's properties in one batch, and
 * collects the replies later. Making a ManagerQuestions sends them without waiting; reading the
 * answers blocks for whatever has not arrived. Without an X11 connection no batch exists, and the
 * answers are the defaults: no atoms, no manager named.
 */
#include "desktop/ManagerQuestions.h"

#include <algorithm>
#include <initializer_list>

#include "desktop/X11.h"

struct ManagerQuestions::Asked {
    explicit Asked(xcb_connection_t* connection)
        : Connection(connection), Check(AskAtom(connection, "_NET_SUPPORTING_WM_CHECK")),
          Supported(AskAtom(connection, "_NET_SUPPORTED")),
          RequestFrame(AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS")),
          FrameExtents(AskAtom(connection, "_NET_FRAME_EXTENTS")),
          RootProperties(xcb_list_properties(connection, RootOf(connection)))
    {
        // xcb gathers requests in a buffer of its own. Unflushed, they could wait there until the
        // first reply is asked for, and the early asking would gain nothing.
        xcb_flush(Connection);
    }
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;
    // Answers never read are dropped as they come.
    ~Asked()
    {
        if (Read) return;
        for (const xcb_intern_atom_cookie_t atom : {Check, Supported, RequestFrame, FrameExtents})
            xcb_discard_reply(Connection, atom.sequence);
        xcb_discard_reply(Connection, RootProperties.sequence);
    }

    ManagerAnswers Answers()
    {
        // xcb hands out a reply once, so the cookies are spent from here on and the destructor
        // must not discard them.
        Read = true;
        ManagerAnswers answers{AnswerAtom(Connection, Check), AnswerAtom(Connection, Supported),
                               AnswerAtom(Connection, RequestFrame), AnswerAtom(Connection, FrameExtents), false};
        const ReplyPtr<xcb_list_properties_reply_t> root(
            xcb_list_properties_reply(Connection, RootProperties, nullptr));
        // A failed listing or a failed atom leaves RootNamesManager false.
        if (root && answers.Check != XCB_ATOM_NONE) {
            // The atoms lie inside the reply, which must outlive the search.
            const xcb_atom_t* first = xcb_list_properties_atoms(root.get());
            const xcb_atom_t* last = first + xcb_list_properties_atoms_length(root.get());
            answers.RootNamesManager = std::find(first, last, answers.Check) != last;
        }
        return answers;
    }

    xcb_connection_t* Connection;
    xcb_intern_atom_cookie_t Check, Supported, RequestFrame, FrameExtents;
    xcb_list_properties_cookie_t RootProperties;
    bool Read = false;
};

ManagerQuestions::ManagerQuestions()
{
    if (xcb_connection_t* connection = X11Connection()) Pending = std::make_unique<Asked>(connection);
}

// Defaulted here, where Asked is complete, because unique_ptr must be able to delete it.
ManagerQuestions::ManagerQuestions(ManagerQuestions&& other) noexcept = default;
ManagerQuestions::~ManagerQuestions() = default;

ManagerAnswers ManagerQuestions::Answers()
{
    return Pending ? Pending->Answers() : ManagerAnswers{};
}
