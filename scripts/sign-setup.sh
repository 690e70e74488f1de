#!/usr/bin/env bash
# Signs a setup program for Korvelindupdate: writes SETUP.sig beside it, the Ed25519 signature
# (64 bytes) of the setup's SHA-512 digest, made with the vendor's private key. Publish
# SETUP.sig next to SETUP on the web site. The updater verifies it against the public key
# built into the program and starts no setup whose signature is missing or does not verify.
#
# Usage: scripts/sign-setup.sh PRIVATE_KEY.pem SETUP [PUBLIC_KEY.pem]
#   With PUBLIC_KEY.pem the fresh signature is also checked against that key.
# A new key pair (keep the private half off every build machine):
#   openssl genpkey -algorithm ed25519 -out vendor-private.pem
#   openssl pkey -in vendor-private.pem -pubout -out vendor-public.pem
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  sed -n '2,11p' "$0" >&2
  exit 2
fi
key=$1
setup=$2
public=${3:-}
digest=$(mktemp)
trap 'rm -f "$digest" "$setup.sig.tmp"' EXIT
# The signature covers the digest, so the updater checks a setup of any size as it arrives.
openssl dgst -sha512 -binary -out "$digest" "$setup"
openssl pkeyutl -sign -inkey "$key" -rawin -in "$digest" -out "$setup.sig.tmp"
if [ -n "$public" ]; then
  openssl pkeyutl -verify -pubin -inkey "$public" -rawin -in "$digest" \
    -sigfile "$setup.sig.tmp" >/dev/null
fi
mv "$setup.sig.tmp" "$setup.sig"
echo "signed: $setup.sig"
