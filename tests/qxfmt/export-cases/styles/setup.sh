sed 's/{1}/\x01/g; s/{2}/\x02/g; s/{3}/\x03/g' doc.in > doc.txt
