<?xml version="1.0" encoding="utf-8"?>
<resources>
	<resource name="credits" type="text_resource">
		<chapter name="credits">
			<section name="roles">
				<phrase name="story" text="Story and pictures: the harbour team"/>
				<phrase name="thanks" text="With thanks to every keeper\nwho kept a light burning."/>
			</section>
		</chapter>
	</resource>
</resources>
