#!/usr/bin/env python3
"""A stand-in for the maker's update server in the integration tests.

Usage: update_server.py PORT_FILE hang|reply [TEXT]

Listens on 127.0.0.1 at a free port and writes the port number to PORT_FILE once it listens.
The module reaches it as the proxy of its web requests (run_case.sh sets http_proxy), so every
request lands here whatever host its address names.
  hang   accepts every connection, reads the request and never answers; the connection stays
         open until the server is ended
  reply  answers every request with status 200 and TEXT as the body
Runs until it is killed.
"""
import os
import socket
import sys
import threading


def serve(connection, mode, text):
    try:
        connection.settimeout(30)
        request = b''
        while b'\r\n\r\n' not in request:
            chunk = connection.recv(4096)
            if not chunk:
                return
            request += chunk
        if mode == 'hang':
            threading.Event().wait()
        body = text.encode('latin-1')
        head = ('HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n'
                'Connection: close\r\n\r\n' % len(body)).encode('ascii')
        connection.sendall(head + body)
    except OSError:
        pass
    finally:
        if mode != 'hang':
            connection.close()


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in ('hang', 'reply'):
        sys.stderr.write(__doc__)
        return 2
    port_file, mode = sys.argv[1], sys.argv[2]
    text = sys.argv[3] if len(sys.argv) > 3 else ''
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)
    with open(port_file + '.tmp', 'w') as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(port_file + '.tmp', port_file)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, mode, text), daemon=True).start()


if __name__ == '__main__':
    sys.exit(main())
