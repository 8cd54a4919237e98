#!/usr/bin/env python3
"""Sets a 32-bit property on an X11 window, as a window manager does.

Usage: set_property.py WINDOW NAME TYPE VALUE...
TYPE is WINDOW, ATOM or CARDINAL; the values of an ATOM property are atom
names. xprop cannot set a property of type WINDOW, which the manager check
of the window system asks for; libxcb through ctypes needs no package.
"""
import ctypes
import sys

TYPES = {"ATOM": 4, "CARDINAL": 6, "WINDOW": 33}


class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class InternAtomReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("pad0", ctypes.c_uint8), ("sequence", ctypes.c_uint16),
                ("length", ctypes.c_uint32), ("atom", ctypes.c_uint32)]


xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(InternAtomReply)
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_change_property_checked.restype = Cookie
xcb.xcb_change_property_checked.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
                                    ctypes.c_uint32, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_void_p]
xcb.xcb_request_check.restype = ctypes.POINTER(ctypes.c_uint8)
xcb.xcb_request_check.argtypes = [ctypes.c_void_p, Cookie]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]

connection = xcb.xcb_connect(None, None)


def atom(name):
    reply = xcb.xcb_intern_atom_reply(connection, xcb.xcb_intern_atom(connection, 0, len(name), name.encode()), None)
    return reply.contents.atom


window, name, kind, values = int(sys.argv[1], 0), sys.argv[2], sys.argv[3], sys.argv[4:]
numbers = [atom(v) if kind == "ATOM" else int(v, 0) for v in values]
data = (ctypes.c_uint32 * len(numbers))(*numbers)
property_name = atom(name)
replace = 0
cookie = xcb.xcb_change_property_checked(connection, replace, window, property_name, TYPES[kind], 32, len(numbers),
                                         data)
# Waits for the server's answer: the property is set before the caller goes on.
error = xcb.xcb_request_check(connection, cookie)
if error:
    sys.exit(f"the server refused the property: error {error[1]}")
xcb.xcb_disconnect(connection)
