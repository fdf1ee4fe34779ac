<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="odd" type="font" space="-4" scale="0.5" upper="true">
		<texture name="main_font"/>
		<symbol char="65" rect="10 0 2 -30" left="-1" right="1e30"/>
		<symbol char="66"><rect>0 0 8 12</rect><left>1</left></symbol>
		<symbol char="70000" rect="0 0 1 1"/>
		<symbol char="20013" rect="0 0 16 16"/>
		<symbol char="32" rect="0 0 2147483647 2147483647"/>
		<symbol char="-1" rect="0 0 1 1"/>
